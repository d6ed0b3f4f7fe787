-- Deleting a record takes its material and brigade rows along; the version
-- stamp table starts empty.

delete from accounts_dep.smena where id = :rec_b;
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.smena_gds_use WHERE id_smena = :rec_b),
                      'a deleted record takes its material rows along');
DELETE FROM accounts_dep.smena WHERE id = :rec_brig;
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.person_temp WHERE id_smena = :rec_brig),
                      'a deleted record takes its brigade rows along');
SELECT accounts_dep.h_tabel__post_day(101, 3, '2024-03-25');
SELECT pg_temp.expect((SELECT d25 FROM accounts_dep.h_tabel WHERE w_id = 101 AND smena = 3 AND month = 3 AND year = 2024) = 8,
                      'the day cell keeps the other record''s hours');

SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.ver), 'ver starts empty');
