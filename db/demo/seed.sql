-- Demo workshop: about 60 workers, 40 products, 150 operations, 30
-- requisitions and three months of shift records up to today with their
-- materials and hour timesheet. Replaces whatever data vesna_dev holds.
--   scripts/pg psql FOLDER -f db/demo/seed.sql [-v today=YYYY-MM-DD]
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET max_parallel_workers_per_gather = 0;   -- keeps the random draws in one order
\ir catalog.sql
\ir records.sql

DO $$
BEGIN
  PERFORM pg_temp.demo_clear();
  PERFORM setseed(0.2024);
  PERFORM pg_temp.demo_people(60, 4);
  PERFORM pg_temp.demo_products();
  PERFORM pg_temp.demo_materials_catalog(pg_temp.demo_today() - 120);
  PERFORM pg_temp.demo_requisitions(pg_temp.demo_today() - 110, 30);
  PERFORM pg_temp.demo_records(pg_temp.demo_today() - 91, pg_temp.demo_today(), 0.85, 0.12, pg_temp.demo_today() - 5);
  PERFORM pg_temp.demo_materials(pg_temp.demo_today() - 91, pg_temp.demo_today());
  PERFORM pg_temp.demo_h_tabel(pg_temp.demo_today() - 91, pg_temp.demo_today());
END $$;
ANALYZE;
SELECT format('demo: %s workers, %s operations, %s records from %s to %s',
              (SELECT count(*) FROM cmn_contractor.person WHERE b_employee),
              (SELECT count(*) FROM accounts_dep.oper),
              count(*), min(data), max(data)) AS seeded
  FROM accounts_dep.smena \gset
\echo :seeded
