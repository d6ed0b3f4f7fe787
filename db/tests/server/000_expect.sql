-- expect(condition, what): fails the run when the condition is not true.
CREATE FUNCTION pg_temp.expect(cond boolean, what text) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  IF cond IS NOT TRUE THEN
    RAISE EXCEPTION 'check failed: %', what;
  END IF;
END
$$;

-- refused(statement): the statement must fail for lack of privileges.
CREATE FUNCTION pg_temp.refused(stmt text) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  BEGIN
    EXECUTE stmt;
  EXCEPTION WHEN insufficient_privilege THEN
    RETURN;
  END;
  RAISE EXCEPTION 'check failed: % may run: %', current_user, stmt;
END
$$;

-- Cells of the hour timesheet that disagree with the records in [d_from, d_to]:
-- a day cell must hold the hours of the worker's records of that shift and
-- date, 0 when there are none, and a (worker, shift, month) has one row.
CREATE FUNCTION pg_temp.h_tabel_mismatches(d_from date, d_to date) RETURNS bigint
LANGUAGE sql AS
$$
WITH cells AS (
  SELECT h.w_id, h.smena, make_date(h.year, h.month, 1) + (d - 1) AS day,
         (to_jsonb(h) ->> ('d' || d))::int AS hours
    FROM accounts_dep.h_tabel h
   CROSS JOIN generate_series(1, 31) d
   WHERE extract(month FROM make_date(h.year, h.month, 1) + (d - 1)) = h.month
     AND make_date(h.year, h.month, 1) + (d - 1) BETWEEN d_from AND d_to),
sums AS (
  SELECT s.w_id, s.smena, s.data AS day, coalesce(sum(s.time), 0) AS hours
    FROM accounts_dep.smena s
   WHERE s.data BETWEEN d_from AND d_to
   GROUP BY s.w_id, s.smena, s.data)
SELECT (SELECT count(*)
          FROM cells c FULL JOIN sums s USING (w_id, smena, day)
         WHERE coalesce(c.hours, -1) <> coalesce(s.hours, 0))
     + (SELECT count(*) FROM (SELECT 1 FROM cells GROUP BY w_id, smena, day HAVING count(*) > 1) x)
$$;

-- kept(statement): the statement must fail because other rows still name the row.
CREATE FUNCTION pg_temp.kept(stmt text) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  BEGIN
    EXECUTE stmt;
  EXCEPTION WHEN foreign_key_violation THEN
    RETURN;
  END;
  RAISE EXCEPTION 'check failed: a row others name was deleted: %', stmt;
END
$$;
