-- operator1 works in accounts_dep like sys but owns nothing there.
-- Run as operator1 after server/000_expect.sql and server/010_session.sql.
INSERT INTO accounts_dep.vid_oper (vid) VALUES ('Проверка оператора') RETURNING id AS vid_op \gset
INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, data, smena, time)
VALUES (101, 1, 1, 1, 4, '2024-05-02', 1, 2) RETURNING id AS rec_op \gset
INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) VALUES (:rec_op, 20, 1, 100);
INSERT INTO accounts_dep.person_temp (id_smena, id_person) VALUES (:rec_op, 1), (:rec_op, 2);
SELECT accounts_dep.divide_between_person(:rec_op);
SELECT accounts_dep.smena__accept_row(:rec_op);
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.smena WHERE data = '2024-05-02') = 2
                      AND (SELECT ok FROM accounts_dep.smena WHERE id = :rec_op) = 'ok',
                      'operator1 divides and accepts');
SELECT count(*) FROM accounts_dep.show_cons_by_smena(:rec_op, 20);
SELECT count(*) FROM accounts_dep.v_mnf_requisition_item;
UPDATE accounts_dep.h_tabel SET d2 = d2 WHERE month = 5;
DELETE FROM accounts_dep.smena WHERE data = '2024-05-02';
DELETE FROM accounts_dep.vid_oper WHERE id = :vid_op;
SELECT pg_temp.refused(stmt) FROM (VALUES
  ('create table accounts_dep.stray(x int)'),
  ('alter table accounts_dep.smena add column stray int'),
  ('drop view accounts_dep.v_cmn_gds_in'),
  ('truncate accounts_dep.ver')) t(stmt);
