-- Records of the journal: the defaults a bare insert gets, and the two
-- records of 25.03.2024, shift 3, that the following files work on.

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, data, smena) VALUES (101, 1, :op_weld, '2024-03-25', 3)
RETURNING id AS rec_a \gset
SELECT pg_temp.expect((SELECT ok = 'no' AND kol_vo = 0 AND brak = 0 AND color = 0 AND time = 0 AND prize = 0
                              AND id_doc = 0 AND id_doc_item = 0 AND f_gds_qty_use = 0 AND id_gds_use = 0
                              AND id_cons_use = 0 AND vvod::date = current_date
                         FROM accounts_dep.smena WHERE id = :rec_a),
                      'a new record is unaccepted, empty and entered today');
UPDATE accounts_dep.smena SET cena = 24, kol_vo = 3, time = 8, vvod = '2024-03-27', id_doc = 1, id_doc_item = 1
 WHERE id = :rec_a;

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, vvod, id_doc, id_doc_item)
VALUES (101, 1, :op_cut, 15, 4, 1, '2024-03-25', 3, 3, '2024-03-26', 1, 1) RETURNING id AS rec_b \gset
SELECT pg_temp.expect(:rec_b > :rec_a, 'record keys grow');

-- What records and operations still name cannot be deleted.
SELECT pg_temp.kept('DELETE FROM accounts_dep.vid_oper WHERE id = ' || :vid_cut);
SELECT pg_temp.kept('DELETE FROM accounts_dep.oper WHERE id = ' || :op_cut);
SELECT pg_temp.kept('DELETE FROM accounts_dep.izdel WHERE id = 1');
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.smena WHERE id IN (:rec_a, :rec_b)) = 2
                        AND (SELECT count(*) FROM accounts_dep.norm WHERE o_id = :op_cut) = 3,
                      'a refused delete leaves the records and norms');
