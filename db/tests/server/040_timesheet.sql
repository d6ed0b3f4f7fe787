-- h_tabel__post_day keeps a worker's day cell equal to his hours of that
-- shift and date.

SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.h_tabel WHERE w_id = 101 AND smena = 3),
                      'no timesheet row yet');
SELECT accounts_dep.h_tabel__post_day(101, 3, '2024-03-25');
SELECT pg_temp.expect((SELECT d25 = 11 AND d1 + d24 + d26 + d31 = 0 FROM accounts_dep.h_tabel
                        WHERE w_id = 101 AND smena = 3 AND month = 3 AND year = 2024),
                      'the first post creates the month row, other days read 0');
SELECT accounts_dep.h_tabel__post_day(101, 3, '2024-03-25');
SELECT accounts_dep.h_tabel__post_day(101, 3, '2024-03-26');
SELECT pg_temp.expect((SELECT count(*) = 1 AND min(d25) = 11 AND min(d26) = 0 FROM accounts_dep.h_tabel
                        WHERE w_id = 101 AND smena = 3 AND month = 3 AND year = 2024),
                      'posting again or a day without records keeps one row');
SELECT accounts_dep.h_tabel__post_day(101, 1, '2024-03-25');
SELECT pg_temp.expect((SELECT d25 FROM accounts_dep.h_tabel WHERE w_id = 101 AND smena = 1 AND month = 3) = 0,
                      'a shift without records gets its row with 0 hours');
DELETE FROM accounts_dep.h_tabel WHERE w_id = 101 AND smena = 1;

-- Records of other workers, shifts and dates; posting each leaves the month
-- in agreement with the records.
INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) VALUES
  (102, 1, :op_cut, 1.2345, 10, 1, '2024-03-25', 1, 4),
  (105, 1, :op_weld, 2, 5, 0, '2024-03-25', 1, 4),
  (102, 1, :op_cut, 1, 7, 0, '2024-03-25', 4, 2),
  (102, 1, :op_cut, 1, 7, 0, '2024-03-24', 1, 2),
  (102, 1, :op_cut, 1, 7, 0, '2024-03-31', 1, 5);
SELECT accounts_dep.h_tabel__post_day(w_id, smena, data)
  FROM (SELECT DISTINCT w_id, smena, data FROM accounts_dep.smena WHERE data BETWEEN '2024-03-01' AND '2024-03-31') d;
SELECT pg_temp.expect(pg_temp.h_tabel_mismatches('2024-03-01', '2024-03-31') = 0,
                      'the posted month agrees with the records');
