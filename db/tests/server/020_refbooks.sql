-- Operation types, operations and their norms: keys, the first norm of a new
-- operation, and what deleting an operation takes along.

INSERT INTO accounts_dep.vid_oper (vid) VALUES ('Резка'), ('Сварка'), ('Покраска');
SELECT id AS vid_cut FROM accounts_dep.vid_oper WHERE vid = 'Резка' \gset
SELECT id AS vid_weld FROM accounts_dep.vid_oper WHERE vid = 'Сварка' \gset
SELECT id AS vid_paint FROM accounts_dep.vid_oper WHERE vid = 'Покраска' \gset
SELECT pg_temp.expect(:vid_cut < :vid_weld AND :vid_weld < :vid_paint, 'vid_oper numbers its rows');

INSERT INTO accounts_dep.oper (vid, naimen, i_id, cena_new) VALUES
  (:vid_cut, 1, 1, 12.5),
  (:vid_weld, 0, 1, 30),
  (:vid_paint, 0, 1, NULL),      -- no rate: no norm
  (:vid_cut, 1, 2, 8);
SELECT id AS op_cut FROM accounts_dep.oper WHERE vid = :vid_cut AND i_id = 1 \gset
SELECT id AS op_weld FROM accounts_dep.oper WHERE vid = :vid_weld AND i_id = 1 \gset
SELECT id AS op_paint FROM accounts_dep.oper WHERE vid = :vid_paint AND i_id = 1 \gset
SELECT id AS op_cut2 FROM accounts_dep.oper WHERE vid = :vid_cut AND i_id = 2 \gset

SELECT pg_temp.expect((SELECT count(*) = 1 AND min(norma) = 1 AND min(price) = 12.5 AND min(prize) = 0
                         FROM accounts_dep.norm WHERE o_id = :op_cut),
                      'a new operation gets its first norm from cena_new');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.norm WHERE o_id = :op_paint),
                      'an operation without cena_new gets no norm');
INSERT INTO accounts_dep.norm (o_id, price) VALUES (:op_cut, 10.12345), (:op_cut, 11);
SELECT pg_temp.expect((SELECT count(*) = 3 AND min(price) = 10.12345 FROM accounts_dep.norm WHERE o_id = :op_cut),
                      'further norms of an operation keep their rate');
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.norm WHERE o_id = :op_cut2) = 1,
                      'each new operation gets its own first norm');

DELETE FROM accounts_dep.oper WHERE id = :op_cut2;
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.norm WHERE o_id = :op_cut2),
                      'deleting an operation removes its norms');
