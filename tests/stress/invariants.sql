-- What must hold after a stress run; each line prints "name|violations|examples".
-- Run as vesna_admin once stress.acceptance holds the operators' logs;
-- :killed is the key of the record whose save was killed (0 for none).
\pset format unaligned
\pset tuples_only on

WITH cells AS (
  SELECT h.w_id, h.smena, make_date(h.year, h.month, 1) + (d - 1) AS day,
         (to_jsonb(h) ->> ('d' || d))::int AS hours
    FROM accounts_dep.h_tabel h
   CROSS JOIN generate_series(1, 31) d
   WHERE d <= extract(day FROM make_date(h.year, h.month, 1) + interval '1 month' - interval '1 day')),
sums AS (
  SELECT s.w_id, s.smena, s.data AS day, sum(s.time) AS hours
    FROM accounts_dep.smena s
   GROUP BY s.w_id, s.smena, s.data),
wrong AS (
  SELECT w_id, smena, day, c.hours AS cell, s.hours AS records
    FROM cells c FULL JOIN sums s USING (w_id, smena, day)
   WHERE coalesce(c.hours, -1) <> coalesce(s.hours, 0)
     -- a day of a month without a row, and without hours, is no fault
     AND NOT (c.hours IS NULL AND coalesce(s.hours, 0) = 0))
SELECT 'day cell differs from the sum of its hours', (SELECT count(*) FROM wrong),
       coalesce((SELECT string_agg(format('%s/%s/%s cell %s hours %s', w_id, smena, day, cell,
                                          records), '; ')
                   FROM (SELECT * FROM wrong ORDER BY day, w_id, smena LIMIT 20) w), '');

SELECT 'duplicate timesheet rows', coalesce(sum(n - 1), 0),
       coalesce(string_agg(format('%s/%s/%s.%s x%s', w_id, smena, month, year, n), '; '), '')
  FROM (SELECT w_id, smena, month, year, count(*) AS n FROM accounts_dep.h_tabel
         GROUP BY w_id, smena, month, year HAVING count(*) > 1) d;

SELECT 'accepted record changed after its acceptance', count(*),
       coalesce(string_agg(format('%s: %s', a.id,
                                  CASE WHEN d.record IS NULL THEN 'gone'
                                       ELSE concat_ws(', ',
                                              CASE WHEN d.record <> a.record THEN 'row' END,
                                              CASE WHEN d.materials <> a.materials THEN 'materials' END,
                                              CASE WHEN d.brigade <> a.brigade THEN 'brigade' END)
                                  END), '; ' ORDER BY a.id), '')
  FROM (SELECT DISTINCT ON (id) * FROM stress.acceptance ORDER BY id) a
  LEFT JOIN LATERAL stress.record_digest(a.id) d ON true
 WHERE d.record IS DISTINCT FROM a.record OR d.materials IS DISTINCT FROM a.materials
    OR d.brigade IS DISTINCT FROM a.brigade;

SELECT 'lot below zero', count(*),
       coalesce(string_agg(format('%s: %s', c.id, round(accounts_dep.consignment_rest(c.id)::numeric, 4)),
                           '; ' ORDER BY c.id), '')
  FROM cmn_gds_and_srv.consignment c
 WHERE round(accounts_dep.consignment_rest(c.id)::numeric, 6) < 0;

SELECT 'material line without its record', count(*), coalesce(string_agg(u.id::text, ', '), '')
  FROM accounts_dep.smena_gds_use u
 WHERE NOT EXISTS (SELECT 1 FROM accounts_dep.smena s WHERE s.id = u.id_smena);

SELECT 'brigade member without its record', count(*), coalesce(string_agg(t.id::text, ', '), '')
  FROM accounts_dep.person_temp t
 WHERE NOT EXISTS (SELECT 1 FROM accounts_dep.smena s WHERE s.id = t.id_smena);

SELECT 'killed save left its record', count(*), coalesce(string_agg(id::text, ', '), '')
  FROM accounts_dep.smena WHERE id = :killed;
