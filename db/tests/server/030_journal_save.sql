-- Workers picker, saving a record (insert and update as built text) and the
-- four journal queries.

CREATE TEMP VIEW workers AS
select person.s_code id, person .s_caption fio, person.id p_id ,staffpos.s_caption as s_staffpos_hl from cmn_contractor.person person left join hrms_movement.movement pers_move on pers_move.id_employee = person.id and now()::t_date between pers_move.d_begin and coalesce(pers_move.d_end, now()::t_date) left join hrms_staffpos.staffpos staffpos on staffpos.id = pers_move.id_staffpos where person.b_employee = true order by fio;
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s:%s', id, p_id, fio, coalesce(s_staffpos_hl, '-')), ', ')
                         FROM workers) =
                      '101 1 Иванов И.И.:Сварщик, 104 4 Кузнецова А.В.:-, 105 5 Орлов О.О.:Маляр, '
                      '105 5 Орлов О.О.:Сварщик, 102 2 Петров П.П.:Слесарь-сборщик, 103 3 Сидоров С.С.:-'
                      OR (SELECT string_agg(format('%s %s %s:%s', id, p_id, fio, coalesce(s_staffpos_hl, '-')), ', ')
                            FROM workers) =
                      '101 1 Иванов И.И.:Сварщик, 104 4 Кузнецова А.В.:-, 105 5 Орлов О.О.:Сварщик, '
                      '105 5 Орлов О.О.:Маляр, 102 2 Петров П.П.:Слесарь-сборщик, 103 3 Сидоров С.С.:-',
                      'Workers: employees with their current positions only');

-- "Запись" in add mode: the insert as the editor builds it, taking the new key.
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(101, 1, :op_weld, 24,2.5, 0, to_date('25.03.2024', 'DD.MM.YYYY HH24:MI:SS'), 3, 0, 8, '26.03.2024', 'no', 0, 1, 1, 0, 0, 0) RETURNING id AS rec_a \gset
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(101, 1, :op_cut, 15,4, 1, to_date('25.03.2024', 'DD.MM.YYYY HH24:MI:SS'), 3, 0, 3, '26.03.2024', 'no', 0, 1, 1, 0, 0, 0) RETURNING id AS rec_b \gset
SELECT pg_temp.expect((SELECT data = '2024-03-25' AND vvod = '2024-03-26' AND ok = 'no' AND cena = 24
                              AND kol_vo = 2.5 AND time = 8 AND id_doc = 1 AND id_doc_item = 1
                         FROM accounts_dep.smena WHERE id = :rec_a),
                      'the saved record holds what the editor wrote');

-- "Запись" in change mode.
update accounts_dep.SMENA set w_id=101, i_id=1, o_id=:op_weld, cena=24, kol_vo=3, brak=0, data=to_date('25.03.2024', 'DD.MM.YYYY'), smena=3, color=0, time=8, vvod='27.03.2024', prize=0, id_doc=1, id_doc_item=1, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0 where id=:rec_a;
SELECT pg_temp.expect((SELECT kol_vo = 3 AND vvod = '2024-03-27' AND ok = 'no' FROM accounts_dep.smena WHERE id = :rec_a),
                      'the update rewrites the record but not its mark');

-- Records of the journal date that must and must not show.
INSERT INTO accounts_dep.oper (vid, naimen, i_id) VALUES (9999, 0, 1) RETURNING id AS op_orphan \gset
INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, ok) VALUES
  (102, 1, :op_cut,  1.2345, 10, 1, '2024-03-25', 1, 4, 'да'),
  (105, 1, :op_weld, 2, 5, 0, '2024-03-25', 1, 4, 'ok'),
  (101, 1, :op_cut,  1, 1, 0, '2024-03-25', 1, 1, NULL),     -- no mark: never shown
  (777, 1, :op_cut,  1, 1, 0, '2024-03-25', 1, 1, 'no'),     -- nobody has code 777
  (101, 999, :op_cut, 1, 1, 0, '2024-03-25', 1, 1, 'no'),    -- no such product
  (101, 1, :op_orphan, 1, 1, 0, '2024-03-25', 1, 1, 'no'),   -- operation of no type
  (102, 1, :op_cut,  1, 7, 0, '2024-03-25', 4, 2, 'no'),
  (102, 1, :op_cut,  1, 7, 0, '2024-03-24', 1, 2, 'no');

PREPARE smena1(date, varchar) AS
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo, smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, smena.prize, color,time, smena.ok, date(vvod) as vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.i_id=izdel.id and smena.o_id=oper.id and w_id=person.s_code::t_integer and oper.vid=vid_oper.id and smena.smena=1 and smena.data=$1 and ok!=$2 order by fio, izdel.marka, vid_oper.vid, oper.naimen, color;
PREPARE smena2(date, varchar) AS
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo, smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, smena.prize, color,time, smena.ok, date(vvod) as vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.i_id=izdel.id and smena.o_id=oper.id and w_id=person.s_code::t_integer and oper.vid=vid_oper.id and smena.smena=2 and smena.data=$1 and ok<>$2 order by fio;
PREPARE smena3(date, varchar) AS
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo, smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, smena.prize, color,time, smena.ok, date(vvod) as vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.i_id=izdel.id and smena.o_id=oper.id and w_id=person.s_code::t_integer and oper.vid=vid_oper.id and smena.smena=3 and smena.data=$1 and ok<>$2 order by fio;
PREPARE smena4(date, varchar) AS
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo, smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, smena.prize, color,time, smena.ok, date(vvod) as vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.i_id=izdel.id and smena.o_id=oper.id and w_id=person.s_code::t_integer and oper.vid=vid_oper.id and smena.smena=4 and smena.data=$1 and ok<>$2 order by fio;

CREATE TEMP TABLE journal (shift int, fio text, marka text, vid text, nmn text, kol_vo float8, summa numeric, ok text);
CREATE TEMP TABLE j AS EXECUTE smena1('2024-03-25', 'ta');
SELECT pg_temp.expect((SELECT string_agg(attname || ':' || format_type(atttypid, atttypmod), ',' ORDER BY attnum)
                         FROM pg_attribute WHERE attrelid = 'j'::regclass AND attnum > 0) =
                      'id:integer,data:date,smena:integer,i_id:integer,o_id:integer,w_id:integer,'
                      'cena:double precision,fio:character varying(254),marka:character varying(50),'
                      'vid:character varying(50),nmn:text,naimen:integer,kol_vo:double precision,'
                      'brak:integer,summa:numeric,prize:double precision,color:integer,time:integer,'
                      'ok:character(2),vvod:date,id_doc:t_id,id_doc_item:t_id,'
                      'f_gds_qty_use:double precision,id_gds_use:t_id,id_cons_use:t_id',
                      'Smena1 returns the journal''s columns');
INSERT INTO journal SELECT 1, fio, marka, vid, nmn, kol_vo, summa, ok FROM j;
DROP TABLE j;
CREATE TEMP TABLE j AS EXECUTE smena2('2024-03-25', 'ta');
INSERT INTO journal SELECT 2, fio, marka, vid, nmn, kol_vo, summa, ok FROM j;
DROP TABLE j;
CREATE TEMP TABLE j AS EXECUTE smena3('2024-03-25', 'ta');
INSERT INTO journal SELECT 3, fio, marka, vid, nmn, kol_vo, summa, ok FROM j;
DROP TABLE j;
CREATE TEMP TABLE j AS EXECUTE smena4('2024-03-25', 'ta');
INSERT INTO journal SELECT 4, fio, marka, vid, nmn, kol_vo, summa, ok FROM j;
DROP TABLE j;
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s %s %s %s', shift, fio, vid, nmn, summa, ok), '; '
                                         ORDER BY shift, fio, summa)
                         FROM journal) =
                      '1 Орлов О.О. Сварка Готовая продукция 10.00 ok; '
                      '1 Петров П.П. Резка Заготовки 11.11 да; '
                      '3 Иванов И.И. Резка Заготовки 45.00 no; '
                      '3 Иванов И.И. Сварка Готовая продукция 72.00 no; '
                      '4 Петров П.П. Резка Заготовки 7.00 no',
                      'the journal shows the date''s complete records of each shift');

-- The same queries with the mark bound as text or left for the server to type.
PREPARE smena1_text(date, text) AS
select smena.id from accounts_dep.smena where smena.smena=1 and smena.data=$1 and ok!=$2;
PREPARE smena1_untyped AS
select smena.id from accounts_dep.smena where smena.smena=1 and smena.data=$1 and ok!=$2;
CREATE TEMP TABLE j AS EXECUTE smena1_text('2024-03-25', 'ta');
SELECT pg_temp.expect((SELECT count(*) FROM j) = 5, 'mark bound as text');
DROP TABLE j;
CREATE TEMP TABLE j AS EXECUTE smena1_untyped('25.03.2024', 'ta');
SELECT pg_temp.expect((SELECT count(*) FROM j) = 5, 'untyped parameters');
DROP TABLE j;
