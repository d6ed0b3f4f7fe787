-- The hour timesheet as the journal keeps it and the timesheet window reads it.

-- PostDayHours(101, 3, 25.03.2024) after the two saves of 030.
select count(w_id) as cnt from accounts_dep.h_tabel where w_id=101 and smena=3 and month=3 and year=2024 \gset
SELECT pg_temp.expect(:cnt = 0, 'no timesheet row yet');
select sum(time) as tim from accounts_dep.smena where w_id=101 and smena=3 and data=to_date('25.03.2024', 'DD.MM.YYYY') group by w_id, smena, data \gset
SELECT pg_temp.expect(:tim = 11, 'the day''s hours of the worker and shift');
insert into accounts_dep.h_tabel(smena, w_id, month, year, d25) values(3, 101, 3, 2024, 11);
update accounts_dep.h_tabel set d25=11 where w_id=101 and smena=3 and month=3 and year=2024;
SELECT pg_temp.expect((SELECT d25 = 11 AND d1 + d24 + d26 + d31 = 0 FROM accounts_dep.h_tabel
                        WHERE w_id = 101 AND smena = 3),
                      'the other day cells of a new row read 0');

-- The month grids of the timesheet window.
PREPARE h_tabel_3(int4, int4) AS
select person.s_caption fio, h_tabel.*,(d1+d2+d3+d4+d5+d6+d7+d8+d9+d10+d11+d12+d13+d14+d15+d16+d17+d18+d19+d20+d21+d22+d23+d24+d25+d26+d27+d28+d29+d30+d31) as summ from accounts_dep.h_tabel, cmn_contractor.person where h_tabel.w_id=person.s_code::integer and h_tabel.smena=3 and month=$1 and year=$2 order by fio;
CREATE TEMP TABLE j AS EXECUTE h_tabel_3(3, 2024);
SELECT pg_temp.expect((SELECT string_agg(fio || ' ' || summ, ', ') FROM j) = 'Иванов И.И. 11', 'H_Tabel_3');
DROP TABLE j;

-- RebuildMonth(3, 2024) with the window's statements, day by day.
delete from accounts_dep.h_tabel where month=3 and year=2024;
DO $$
DECLARE
  i int;
  r record;
  cnt bigint;
  tail text;
BEGIN
  FOR i IN 1 .. 31 LOOP
    FOR r IN EXECUTE 'select smena, w_id, sum(time) as tim from accounts_dep.smena where data=$1 group by smena,w_id;'
               USING make_date(2024, 3, i) LOOP
      tail := ' where w_id=' || r.w_id || ' and smena=' || r.smena || ' and month=3 and year=2024';
      EXECUTE 'select count(w_id) as cnt from accounts_dep.h_tabel h_tabel' || tail INTO cnt;
      IF cnt <> 0 THEN
        EXECUTE 'update accounts_dep.h_tabel set d' || i || '=''' || coalesce(r.tim, 0) || '''' || tail;
      ELSE
        EXECUTE 'insert into accounts_dep.h_tabel(smena, w_id, month, year, d' || i || ') values('
                || r.smena || ', ' || r.w_id || ', 3, 2024, ' || coalesce(r.tim, 0) || ')';
      END IF;
    END LOOP;
  END LOOP;
END $$;
SELECT pg_temp.expect(pg_temp.h_tabel_mismatches('2024-03-01', '2024-03-31') = 0,
                      'the rebuilt month agrees with the records');

-- The printed month: all shifts of a worker added up.
PREPARE h_tabel_print(int4, int4) AS
select person.s_caption fio,sum(d1) as sd1,sum(d2) as sd2,sum(d3) as sd3,sum(d4) as sd4, sum(d5) as sd5,sum(d6) as sd6,sum(d7) as sd7,sum(d8) as sd8,sum(d9) as sd9, sum(d10) as sd10,sum(d11) as sd11,sum(d12) as sd12,sum(d13) as sd13, sum(d14) as sd14,sum(d15) as sd15,sum(d16) as sd16,sum(d17) as sd17, sum(d18) as sd18,sum(d19) as sd19,sum(d20) as sd20,sum(d21) as sd21, sum(d22) as sd22,sum(d23) as sd23,sum(d24) as sd24,sum(d25) as sd25, sum(d26) as sd26,sum(d27) as sd27,sum(d28) as sd28,sum(d29) as sd29, sum(d30) as sd30,sum(d31) as sd31 from accounts_dep.h_tabel, cmn_contractor.person person where h_tabel.w_id=person.s_code::t_integer and month=$1 and year=$2 group by fio order by fio;
CREATE TEMP TABLE j AS EXECUTE h_tabel_print(3, 2024);
SELECT pg_temp.expect((SELECT string_agg(format('%s %s/%s', fio, sd24, sd25), ', ') FROM j) =
                      'Иванов И.И. 0/14, Орлов О.О. 0/4, Петров П.П. 2/6',
                      'H_Tabel adds the shifts of each worker');
DROP TABLE j;
