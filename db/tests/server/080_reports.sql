-- The period reports over March 2024 (end date exclusive).
UPDATE accounts_dep.smena SET prize = 10 WHERE id = :rec_a;

PREPARE t_report_workers(date, date) AS
select person.s_caption fio, sum(smena.kol_vo-smena.brak) as kolvo, sum((kol_vo-brak)*smena.cena) as summa,vid_oper.vid, izdel.nom, oper.naimen, color from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<$2 and smena.data>=$1 group by fio, izdel.nom, oper.naimen, vid_oper.vid, color order by fio, izdel.nom;
PREPARE t_report_products(date, date) AS
select sum(smena.kol_vo-smena.brak) as kolvo, vid_oper.vid, izdel.nom, oper.naimen, color,  round((izdel.massa*sum(smena.kol_vo-smena.brak))::numeric,2) as mass from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<$2 and smena.data>=$1 group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom;
PREPARE w_report(date, date) AS
select s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, sum(smena.kol_vo) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)* smena.cena) as summa, color, sum(prize*(kol_vo-brak)*smena.cena/100) as s_prize from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.o_id=oper.id and smena.w_id=s_code::integer and smena.i_id=izdel.id and smena.o_id=oper.id and w_id=s_code::integer and oper.vid=vid_oper.id and smena.data<$2 and smena.data>=$1 group by fio, marka, vid_oper.vid, oper.naimen, color order by fio, marka, vid_oper.vid, oper.naimen;
PREPARE i_report_products(date, date) AS
select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, sum(smena.kol_vo) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.o_id=oper.id and smena.i_id=izdel.id and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<$2 and smena.data>=$1 group by izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa order by izdel.nom,marka, vid_oper.vid, oper.naimen;
PREPARE i_report_requisitions(date, date) AS
select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, sum(smena.kol_vo) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass, doc_in.s_number from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper, mnf_doc.doc doc_in where smena.o_id=oper.id and smena.i_id=izdel.id and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<$2 and smena.data>=$1 and doc_in.id = smena.id_doc group by s_number, izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa order by s_number, izdel.nom,marka, vid_oper.vid, oper.naimen;
PREPARE xls_products(date, date) AS
select sum(smena.kol_vo-smena.brak) as kolvo, vid_oper.vid, izdel.nom, oper.naimen, color,izdel.massa*sum(smena.kol_vo-smena.brak) as mass from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<$2 and smena.data>=$1 group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom;

CREATE TEMP TABLE j AS EXECUTE t_report_workers('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s %s', fio, vid, kolvo, round(summa::numeric, 4)), '; '
                                         ORDER BY fio, vid) FROM j) =
                      'Иванов И.И. Резка 4 46.0000; Иванов И.И. Сварка 3 72.0000; Орлов О.О. Сварка 5 10.0000; '
                      'Петров П.П. Резка 23 25.1105; Петров П.П. Сварка 2 60.0000',
                      'report by workers');
DROP TABLE j;

CREATE TEMP TABLE j AS EXECUTE t_report_products('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s %s', nom, vid, kolvo, mass), '; ' ORDER BY vid) FROM j) =
                      'Короб переходной 120 Резка 28 3.46; Короб переходной 120 Сварка 10 1.23',
                      'report by products counts records of any worker');
DROP TABLE j;
CREATE TEMP TABLE j AS EXECUTE xls_products('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s', vid, round(mass::numeric, 6)), '; ' ORDER BY vid) FROM j) =
                      'Резка 3.456790; Сварка 1.234568', 'the products export keeps mass unrounded');
DROP TABLE j;

CREATE TEMP TABLE j AS EXECUTE w_report('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT format('%s %s %s %s', kolvo, brk, summa, round(s_prize::numeric, 4)) FROM j
                        WHERE fio = 'Иванов И.И.' AND vid = 'Сварка') = '3 0 72 7.2000',
                      'detailed report by workers adds the bonus');
DROP TABLE j;

CREATE TEMP TABLE j AS EXECUTE i_report_products('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT format('%s %s %s %s', marka, kolvo, brk, mass) FROM j WHERE vid = 'Резка') = 'КП-120 30 2 3.70',
                      'detailed report by products counts rejects in the mass');
DROP TABLE j;

CREATE TEMP TABLE j AS EXECUTE i_report_requisitions('2024-03-01', '2024-04-01');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s', s_number, vid, kolvo), '; ') FROM j) =
                      '15/24 Резка 4; 15/24 Сварка 3; 16/24 Сварка 2',
                      'detailed report by requisitions leaves out records without one');
DROP TABLE j;

CREATE TEMP TABLE j AS EXECUTE t_report_workers('2024-03-25', '2024-03-25');
SELECT pg_temp.expect((SELECT count(*) FROM j) = 0, 'equal dates select nothing');
DROP TABLE j;
