-- Brings the demo up to today: records for every day after the last recorded
-- one up to today (weekends with fewer), their materials once old enough to
-- be accepted, and the hour timesheet of those days. Running it again the
-- same day changes nothing.
--   scripts/pg psql FOLDER -f db/demo/refresh.sql
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET max_parallel_workers_per_gather = 0;
\ir records.sql

SELECT coalesce(max(data) + 1, pg_temp.demo_today() - 91) AS d_from FROM accounts_dep.smena \gset
DO $$
DECLARE
  d_from date := (SELECT coalesce(max(data) + 1, pg_temp.demo_today() - 91) FROM accounts_dep.smena);
BEGIN
  PERFORM setseed(0.5);
  PERFORM pg_temp.demo_records(d_from, pg_temp.demo_today(), 0.85, 0.12, pg_temp.demo_today() - 5);
  PERFORM pg_temp.demo_materials(d_from, pg_temp.demo_today());
  PERFORM pg_temp.demo_h_tabel(d_from, pg_temp.demo_today());
END $$;
SELECT count(*) AS added FROM accounts_dep.smena WHERE data >= :'d_from' \gset
\echo demo: :added records added from :d_from
