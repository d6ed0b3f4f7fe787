-- The demo's "today": the date given as `-v today=YYYY-MM-DD` (so that the
-- guides' pictures come out the same on every run), else the server's date.
-- Included by catalog.sql and records.sql.
\if :{?today}
SELECT set_config('demo.today', :'today', false) IS NOT NULL AS today_set \gset
\endif

CREATE OR REPLACE FUNCTION pg_temp.demo_today() RETURNS date
LANGUAGE sql STABLE AS
$$ SELECT coalesce(nullif(current_setting('demo.today', true), '')::date, current_date) $$;

-- The moment records may be entered up to: the end of the working day of a
-- given date, else now.
CREATE OR REPLACE FUNCTION pg_temp.demo_now() RETURNS timestamp
LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN coalesce(current_setting('demo.today', true), '') = '' THEN localtimestamp
               ELSE current_setting('demo.today')::date + time '17:00' END $$;
