SET ROLE sys;

-- Sets a worker's day cell of the hour timesheet to the hours of his records
-- of that shift and date, creating the month row when there is none.
CREATE FUNCTION accounts_dep.h_tabel__post_day(p_w_id integer, p_smena integer, p_date date)
RETURNS void LANGUAGE plpgsql AS
$$
DECLARE
  hours integer;
  cell  text := 'd' || extract(day FROM p_date)::int;
  m     integer := extract(month FROM p_date)::int;
  y     integer := extract(year FROM p_date)::int;
  rows  integer;
BEGIN
  -- The locks the client's timesheet takes for the same cell, held to the end
  -- of the transaction: a rebuild of the month is waited for rather than its
  -- deleted row (which would leave a second row beside the rebuilt one), and
  -- two posts of one cell take turns between the sum and the write.
  PERFORM pg_advisory_xact_lock_shared(hashtext('accounts_dep.h_tabel month'), y * 100 + m);
  PERFORM pg_advisory_xact_lock(hashtext('accounts_dep.h_tabel'),
                                hashtext(p_w_id || '/' || p_smena || '/' || m || '/' || y));
  SELECT coalesce(sum(s.time), 0) INTO hours
    FROM accounts_dep.smena s
   WHERE s.w_id = p_w_id AND s.smena = p_smena AND s.data = p_date;
  EXECUTE format('UPDATE accounts_dep.h_tabel SET %I = $1
                   WHERE w_id = $2 AND smena = $3 AND month = $4 AND year = $5', cell)
    USING hours, p_w_id, p_smena, m, y;
  GET DIAGNOSTICS rows = ROW_COUNT;
  IF rows = 0 THEN
    EXECUTE format('INSERT INTO accounts_dep.h_tabel (w_id, smena, month, year, %I)
                    VALUES ($1, $2, $3, $4, $5)', cell)
      USING p_w_id, p_smena, m, y, hours;
  END IF;
END
$$;

RESET ROLE;
