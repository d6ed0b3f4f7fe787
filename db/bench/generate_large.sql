-- Benchmark data: 650 people (640 workers), the demo's products, operations
-- and norms, 400 requisitions and about a million shift records over the four
-- years up to today (around 700 a day over four shifts), with the hour
-- timesheet that goes with them; then requisitions up to 5,000 with 50,000
-- lines in all (requisitions.sql). Replaces whatever data vesna_dev holds.
-- Records carry no material rows.
--   scripts/pg psql FOLDER -f db/bench/generate_large.sql
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET max_parallel_workers_per_gather = 0;
SET work_mem = '256MB';
\ir ../demo/catalog.sql
\ir ../demo/records.sql

DO $$
DECLARE
  d_from date := (current_date - interval '4 years')::date + 1;
BEGIN
  PERFORM pg_temp.demo_clear();
  PERFORM setseed(0.77);
  PERFORM pg_temp.demo_people(640, 10);
  PERFORM pg_temp.demo_products();
  PERFORM pg_temp.demo_materials_catalog(d_from - 30);
  PERFORM pg_temp.demo_requisitions(d_from - 30, 400);
  PERFORM pg_temp.demo_records(d_from, current_date, 0.72, 0.18, current_date - 5);
  PERFORM pg_temp.demo_h_tabel(d_from, current_date);
END $$;
\ir requisitions.sql
ANALYZE;
SELECT format('bench: %s workers, %s records from %s to %s, %s timesheet rows',
              (SELECT count(*) FROM cmn_contractor.person WHERE b_employee),
              count(*), min(data), max(data), (SELECT count(*) FROM accounts_dep.h_tabel)) AS generated
  FROM accounts_dep.smena \gset
\echo :generated
