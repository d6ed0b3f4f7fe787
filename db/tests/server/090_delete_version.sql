-- Deleting a record, and the version stamp table.

-- "Удалить" then RecountDayHours(101, 3, 25.03.2024).
delete from accounts_dep.smena where id=:rec_b;
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.smena_gds_use WHERE id_smena = :rec_b),
                      'a deleted record takes its material rows along');
DELETE FROM accounts_dep.smena WHERE id = :rec_brig;
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.person_temp WHERE id_smena = :rec_brig),
                      'a deleted record takes its brigade rows along');
select sum(time) as tim from accounts_dep.smena where w_id=101 and smena=3 and data=to_date('25.03.2024', 'DD.MM.YYYY') group by w_id, smena, data \gset
update accounts_dep.h_tabel set d25=:tim where w_id=101 and smena=3 and month=3 and year=2024;
SELECT pg_temp.expect((SELECT d25 FROM accounts_dep.h_tabel WHERE w_id = 101 AND smena = 3 AND month = 3 AND year = 2024) = 8,
                      'the day cell keeps the other record''s hours');

-- CheckProgramVersion: the first client inserts the stamp, a newer one raises it.
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.ver), 'ver starts empty');
INSERT INTO accounts_dep.ver (d, t) VALUES (20211208, 78624);
UPDATE accounts_dep.ver SET d = 20240101, t = 3600;
SELECT pg_temp.expect((SELECT d = 20240101 AND t = 3600 FROM accounts_dep.ver), 'the stamp is written');
