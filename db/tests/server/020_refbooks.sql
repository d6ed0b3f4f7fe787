-- Operation types, products, operations and norms as the reference windows use them.

-- Vid_oper is an updatable list: inserts of vid, updates and deletes by id.
INSERT INTO accounts_dep.vid_oper (vid) VALUES ('Резка'), ('Гибка'), ('Сварка'), ('Покраска'), ('Сборка');
UPDATE accounts_dep.vid_oper SET vid = 'Сборка узлов' WHERE vid = 'Сборка';
DELETE FROM accounts_dep.vid_oper WHERE vid = 'Сборка узлов';
SELECT * FROM (select * from accounts_dep.VID_OPER order by vid) q LIMIT 1 \gset first_
SELECT pg_temp.expect(:'first_vid' = 'Гибка', 'Vid_oper lists types by name');
SELECT id AS vid_cut FROM accounts_dep.vid_oper WHERE vid = 'Резка' \gset
SELECT id AS vid_weld FROM accounts_dep.vid_oper WHERE vid = 'Сварка' \gset
SELECT id AS vid_paint FROM accounts_dep.vid_oper WHERE vid = 'Покраска' \gset

-- The duplicate checks of the type dialog compare upper-cased names.
select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='РЕЗКА' \gset
SELECT pg_temp.expect(:cnt = 1, 'duplicate type found whatever the case');
select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='РЕЗКА' and id<>:vid_cut \gset
SELECT pg_temp.expect(:cnt = 0, 'a type is no duplicate of itself');

-- Izdel
SELECT * FROM (select marka, id, nom, round(massa::numeric, 5) massa  from accounts_dep.IZDEL order by marka) q LIMIT 1 \gset izd_
SELECT pg_temp.expect(:'izd_marka' = 'КП-120' AND :izd_massa = 0.12346, 'Izdel rounds massa to 5 decimals');

-- Oper_ins as the price dialog runs it (integer and double parameters).
PREPARE oper_ins(int4, int4, int4, float8) AS
  insert into accounts_dep.oper(vid, naimen, i_id, cena_new) values ($1, $2, $3, $4);
EXECUTE oper_ins(:vid_cut, 1, 1, 12.5);
EXECUTE oper_ins(:vid_weld, 0, 1, 30);
EXECUTE oper_ins(:vid_paint, 0, 1, NULL);      -- no rate: no norm, not offered
EXECUTE oper_ins(:vid_cut, 1, 2, 8);
SELECT id AS op_cut FROM accounts_dep.oper WHERE vid = :vid_cut AND i_id = 1 \gset
SELECT id AS op_weld FROM accounts_dep.oper WHERE vid = :vid_weld AND i_id = 1 \gset
SELECT id AS op_paint FROM accounts_dep.oper WHERE vid = :vid_paint AND i_id = 1 \gset
SELECT id AS op_cut2 FROM accounts_dep.oper WHERE vid = :vid_cut AND i_id = 2 \gset

SELECT pg_temp.expect((SELECT count(*) = 1 AND min(norma) = 1 AND min(price) = 12.5 AND min(prize) = 0
                         FROM accounts_dep.norm WHERE o_id = :op_cut),
                      'a new operation gets its first norm from cena_new');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.norm WHERE o_id = :op_paint),
                      'an operation without cena_new gets no norm');
-- The norms window writes rows of this shape.
PREPARE norm_ins(int4, float8) AS insert into accounts_dep.norm(o_id, price) values ($1, $2);
EXECUTE norm_ins(:op_cut, 10.12345);
EXECUTE norm_ins(:op_cut, 11);

-- CheckDuplicate of the price dialog
select count(ID) as cnt from accounts_dep.OPER where vid=:vid_cut and naimen=1 and i_id=1 \gset
SELECT pg_temp.expect(:cnt = 1, 'price dialog finds the duplicate operation');
select count(*) as cnt from accounts_dep.OPER where vid=:vid_cut and naimen=1 and i_id=1 and id<>:op_cut \gset
SELECT pg_temp.expect(:cnt = 0, 'an operation is no duplicate of itself');

-- Oper: operations with norms, their count and lowest rate.
CREATE TEMP VIEW oper_list AS
select izdel.MARKA, vid_oper.VID, oper.NAIMEN, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, count(o_id) norma, round(min(price)::numeric,4) cena, oper.id, oper.i_id, oper.VID as oper_vid from accounts_dep.norm,accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER where OPER.i_id=IZDEL.id and norm.o_id=oper.id and oper.vid=vid_oper.id group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID order by izdel.marka, vid_oper.vid, oper.naimen;
SELECT pg_temp.expect((SELECT string_agg(format('%s|%s|%s|%s|%s', marka, vid, nmn, norma, cena), '; ')
                         FROM oper_list) =
                      'КП-120|Резка|Заготовки|3|10.1235; КП-120|Сварка|Готовая продукция|1|30.0000; '
                      'ЛП-200|Резка|Заготовки|1|8.0000',
                      'Oper lists operations with norms, count and lowest rate');

-- XLS_Rep: every operation with its old single rate oper.cena, names unqualified.
UPDATE accounts_dep.oper SET cena = 9.5 WHERE id = :op_paint;
CREATE TEMP VIEW oper_xls AS
select izdel.MARKA, vid_oper.VID, oper.NAIMEN, iif(naimen=0,'Готовая продукция','Заготовки') as nmn, oper.CENA, oper.id, oper.i_id, oper.VID as oper_vid from OPER,IZDEL,VID_OPER where OPER.i_id=IZDEL.id and oper.vid=vid_oper.id order by izdel.marka, vid_oper.vid, oper.naimen;
SELECT pg_temp.expect((SELECT string_agg(format('%s|%s|%s|%s', marka, vid, nmn, coalesce(cena::text, '-')), '; ')
                         FROM oper_xls) =
                      'КП-120|Покраска|Готовая продукция|9.5; КП-120|Резка|Заготовки|-; '
                      'КП-120|Сварка|Готовая продукция|-; ЛП-200|Резка|Заготовки|-',
                      'XLS_Rep lists all operations with oper.cena');

-- Oper_ed and Oper_del; deleting an operation takes its norms along.
PREPARE oper_ed(int4, int4, int4, int4) AS
  update accounts_dep.oper set vid=$1, naimen=$2,  i_id=$3 where id=$4;
EXECUTE oper_ed(:vid_cut, 0, 2, :op_cut2);
SELECT pg_temp.expect((SELECT naimen FROM accounts_dep.oper WHERE id = :op_cut2) = 0, 'Oper_ed changes the kind');
PREPARE oper_del(int4) AS delete from accounts_dep.oper where id=$1;
EXECUTE oper_del(:op_cut2);
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.norm WHERE o_id = :op_cut2),
                      'Oper_del removes the norms of the operation');
