-- The demo as the guides' pictures show it, after seed.sql with the same
-- `today` (the picture program shows times in UTC): one record of the first shift of that day with a change, two
-- material lines and a brigade of three, an accepted record corrected by the
-- inspector, and a change history of just these writes at fixed times, so
-- that every run draws the same windows.
--   scripts/pg psql FOLDER -v today=YYYY-MM-DD -f db/demo/seed.sql
--   scripts/pg psql FOLDER -v today=YYYY-MM-DD -f db/demo/pictures.sql
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
TRUNCATE piecework_audit.history RESTART IDENTITY;

SELECT s.id AS rec, s.time AS hours
  FROM accounts_dep.smena s
 WHERE s.data = :'today' AND s.smena = 1 AND s.ok = 'no' AND s.brak = 0 AND s.kol_vo >= 10
       AND s.time = 8
 ORDER BY s.id LIMIT 1 \gset

-- The writes are an operator's, as the client names its sessions.
SET application_name = 'ivanova';
SET piecework.login = 'ivanova';
BEGIN;
UPDATE accounts_dep.smena SET brak = 1 WHERE id = :rec;

INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use)
SELECT :rec, c.id_gds, q.qty, c.id
  FROM (VALUES ('10.02', 12.5), ('30.01', 0.35)) q (code, qty)
  JOIN cmn_gds_and_srv.gds g ON g.s_code = q.code AND g.id_izdel IS NULL
  CROSS JOIN LATERAL (SELECT c.id, c.id_gds FROM cmn_gds_and_srv.consignment c
                       WHERE c.id_gds = g.id AND c.d_date <= :'today'
                         AND accounts_dep.consignment_rest(c.id) >= q.qty
                       ORDER BY c.d_date DESC, c.id LIMIT 1) c
 ORDER BY q.code;

-- The record's worker and the next two of the day's first shift, by name.
INSERT INTO accounts_dep.person_temp (id_smena, id_person, hours, ktu)
SELECT :rec, m.id, m.hours, m.ktu
  FROM (SELECT p.id, k.n, (ARRAY[8, 8, 6])[k.n] AS hours, (ARRAY[1.2, 1, 1])[k.n] AS ktu
          FROM (SELECT p.id, row_number() OVER (ORDER BY (p.s_code::int = s.w_id) DESC, p.s_caption, p.id) AS n
                  FROM cmn_contractor.person p
                  JOIN accounts_dep.smena s ON s.id = :rec
                 WHERE p.b_employee
                   AND EXISTS (SELECT 1 FROM accounts_dep.smena o
                                WHERE o.data = s.data AND o.smena = 1 AND o.w_id = p.s_code::int)) p
          JOIN generate_series(1, 3) k (n) ON k.n = p.n) m
 ORDER BY m.n;
COMMIT;
RESET piecework.login;
RESET application_name;

-- An inspector's correction of the record of the worker first by name, accepted
-- first, so that the journal shows the corrected record, its reversal and its
-- correction at the top.
SELECT s.id AS fixed
  FROM accounts_dep.smena s
  JOIN cmn_contractor.person p ON p.s_code ~ '^[0-9]+$' AND p.s_code::int = s.w_id
 WHERE s.data = :'today' AND s.smena = 1 AND s.id <> :rec AND s.ok = 'no' AND s.kol_vo >= 5
 ORDER BY p.s_caption, s.id LIMIT 1 \gset
SET application_name = 'kontroler';
UPDATE accounts_dep.smena SET ok = 'ok' WHERE id = :fixed;
SELECT accounts_dep.correct_record(s.id, s.xmin::text, 'Пересчитали по наряду', s.w_id, s.i_id,
                                   s.o_id, s.cena, s.kol_vo - 2, s.brak, s.data, s.smena, s.time,
                                   s.id_doc, s.id_doc_item, false)
  FROM accounts_dep.smena s WHERE s.id = :fixed \gset
RESET application_name;
-- The two new records were entered on the pictures' day, not on the day they
-- are drawn; the server keeps them from every change, so the fixture sets
-- their entry time with the triggers off.
SET session_replication_role = replica;
UPDATE accounts_dep.smena SET vvod = :'today'::date + time '10:05'
 WHERE id IN (SELECT reversal_id FROM accounts_dep.smena_correction
              UNION SELECT correction_id FROM accounts_dep.smena_correction);
RESET session_replication_role;
UPDATE accounts_dep.smena_correction
   SET made_at = (:'today'::date + time '10:05') AT TIME ZONE 'UTC', made_by = 'sys';

UPDATE piecework_audit.history
   SET at = (:'today'::date + time '09:40' + (id - 1) * interval '7 minutes') AT TIME ZONE 'UTC',
       db_account = 'sys';
SELECT :rec AS record, count(*) AS history_entries FROM piecework_audit.history \gset
\echo pictures: record :record, :history_entries history entries
