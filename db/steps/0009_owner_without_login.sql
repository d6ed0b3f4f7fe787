-- Step 9. Nobody who logs in owns the workshop's objects, and only the server's
-- own functions take the locks that its rules wait on.
--
-- * The owner of a table can attach code to it (a row-security policy, a
--   trigger, a column of a type of its own with a cast) that then runs inside
--   the history's functions with the history owner's rights. The schema
--   accounts_dep and everything in it therefore pass from the built-in account
--   to piecework_owner, a role without login; the built-in account keeps what
--   an administrator holds through piecework_admin, and alone (with this tool)
--   writes the release stamp in accounts_dep.ver.
-- * The functions that run with raised rights read tables nobody can attach
--   code to, with row security off and a fixed search path.
-- * The month's, the timesheet's and the lot's locks were advisory locks under
--   keys any session can compute: any account could take one and stop every
--   write of a month. They are row locks on piecework_audit.lock_key now, which
--   no client account may read or lock; only the functions below take them,
--   and only for the accounts whose writes need them.
-- * Each group holds only the privileges its role uses: the inspector updates
--   the acceptance mark alone, the economist only reads.
-- * The reference books follow the role as the records do: an account outside
--   the groups that was given rights on the tables is refused in words.
-- * Impossible months are refused in words by close_month and open_month.
--
-- :"builtin" is the workshop's built-in account, the schema's owner before
-- this step.

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'piecework_owner') THEN
    CREATE ROLE piecework_owner NOLOGIN;
  END IF;
END $$;

-- piecework_owner may read the other systems' schemas, as the built-in
-- account did for the views and functions it owned.
GRANT USAGE ON SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO piecework_owner;
GRANT SELECT ON ALL TABLES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc,
                                     cmn_gds_and_srv
  TO piecework_owner;

-- Everything in the workshop's schema changes hands: tables first (their
-- indexes, row types and owned sequences follow them), then what is left.
DO $$
DECLARE
  obj record;
BEGIN
  FOR obj IN SELECT c.oid::regclass AS name, c.relkind
               FROM pg_catalog.pg_class c
              WHERE c.relnamespace = 'accounts_dep'::regnamespace
                AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
                AND c.relowner <> 'piecework_owner'::regrole
              ORDER BY c.relkind = 'S', c.oid LOOP
    -- A sequence owned by a column has followed its table already.
    CONTINUE WHEN obj.relkind = 'S' AND
                  (SELECT c.relowner FROM pg_catalog.pg_class c WHERE c.oid = obj.name)
                    = 'piecework_owner'::regrole;
    EXECUTE format('ALTER %s %s OWNER TO piecework_owner',
                   CASE obj.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                    WHEN 'f' THEN 'FOREIGN TABLE' WHEN 'S' THEN 'SEQUENCE'
                                    ELSE 'TABLE' END, obj.name);
  END LOOP;
  FOR obj IN SELECT p.oid::regprocedure AS name
               FROM pg_catalog.pg_proc p
              WHERE p.pronamespace = 'accounts_dep'::regnamespace
                AND p.proowner <> 'piecework_owner'::regrole LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO piecework_owner', obj.name);
  END LOOP;
  FOR obj IN SELECT t.oid::regtype AS name, t.typtype
               FROM pg_catalog.pg_type t
              WHERE t.typnamespace = 'accounts_dep'::regnamespace
                AND t.typrelid = 0 AND t.typelem = 0
                AND t.typowner <> 'piecework_owner'::regrole LOOP
    EXECUTE format('ALTER %s %s OWNER TO piecework_owner',
                   CASE obj.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, obj.name);
  END LOOP;
END $$;
ALTER SCHEMA accounts_dep OWNER TO piecework_owner;

-- The built-in account is the administrator (step 6) and stamps the release.
CREATE TABLE piecework_audit.builtin_account (
  login name PRIMARY KEY
);
ALTER TABLE piecework_audit.builtin_account OWNER TO piecework_history;
INSERT INTO piecework_audit.builtin_account VALUES (:'builtin');

-- What each group does, and nothing more.
REVOKE ALL ON accounts_dep.smena, accounts_dep.smena_gds_use, accounts_dep.person_temp,
              accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, accounts_dep.vid_oper,
              accounts_dep.izdel, accounts_dep.ver
  FROM piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT SELECT ON accounts_dep.smena, accounts_dep.smena_gds_use, accounts_dep.person_temp,
                accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, accounts_dep.vid_oper,
                accounts_dep.izdel, accounts_dep.ver
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT INSERT, UPDATE, DELETE ON accounts_dep.smena, accounts_dep.smena_gds_use,
                                accounts_dep.person_temp, accounts_dep.h_tabel,
                                accounts_dep.oper, accounts_dep.norm, accounts_dep.vid_oper,
                                accounts_dep.izdel
  TO piecework_admin, piecework_operator;
-- Accepting sets the mark and nothing else.
GRANT UPDATE (ok) ON accounts_dep.smena TO piecework_inspector;
REVOKE USAGE ON ALL SEQUENCES IN SCHEMA accounts_dep
  FROM piecework_economist, piecework_inspector;
GRANT INSERT, UPDATE ON accounts_dep.ver TO :"builtin";

SET ROLE piecework_history;

-- The keys of the locks the rules wait on. No client account may read or
-- lock a row of it: only the functions below do.
CREATE TABLE piecework_audit.lock_key (
  kind text NOT NULL,
  key  text NOT NULL,
  PRIMARY KEY (kind, key)
);

CREATE FUNCTION piecework_audit.take_lock(p_kind text, p_key text, p_exclusive boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
BEGIN
  FOR i IN 1..2 LOOP
    IF p_exclusive THEN
      PERFORM FROM piecework_audit.lock_key WHERE kind = p_kind AND key = p_key FOR UPDATE;
    ELSE
      PERFORM FROM piecework_audit.lock_key WHERE kind = p_kind AND key = p_key FOR SHARE;
    END IF;
    EXIT WHEN FOUND;
    INSERT INTO piecework_audit.lock_key (kind, key) VALUES (p_kind, p_key)
      ON CONFLICT DO NOTHING;
  END LOOP;
END
$$;
REVOKE ALL ON FUNCTION piecework_audit.take_lock(text, text, boolean) FROM PUBLIC;

-- The owner of the workshop's tables acts only where the server's own keys
-- cascade (a record's deletion takes its materials and brigade, an
-- operation's its norms): the write that started it has passed its rule.
CREATE OR REPLACE FUNCTION piecework_audit.acting_role(p_account name DEFAULT current_user)
RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
SELECT CASE
         WHEN p_account = 'piecework_owner' THEN 'admin'
         WHEN (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = p_account)
           OR pg_catalog.pg_has_role(p_account, 'piecework_admin', 'MEMBER') THEN 'admin'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_inspector', 'MEMBER') THEN 'inspector'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_operator', 'MEMBER') THEN 'operator'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_economist', 'MEMBER') THEN 'economist'
         ELSE 'none'
       END
$$;

-- Whether a month is closed, the month's lock taken shared: a write waits for
-- a close in progress, a close waits for the writes in progress.
CREATE OR REPLACE FUNCTION piecework_audit.month_closed(p_year integer, p_month integer)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
BEGIN
  PERFORM piecework_audit.take_lock('month', piecework_audit.month_text(p_year, p_month), false);
  RETURN EXISTS (SELECT FROM piecework_audit.closed_month WHERE year = p_year AND month = p_month);
END
$$;
-- Only the accounts whose writes it guards take the month's lock.
REVOKE ALL ON FUNCTION piecework_audit.month_closed(integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION piecework_audit.month_closed(integer, integer)
  TO piecework_admin, piecework_inspector, piecework_operator;

-- The timesheet's locks, taken by the client's timesheet and by the day post:
-- the month shared by a post and alone by a rebuild, a worker's row of a
-- month by a post.
CREATE FUNCTION piecework_audit.lock_timesheet_month(p_year integer, p_month integer,
                                                     p_alone boolean)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$ SELECT piecework_audit.take_lock('timesheet month', p_year || '-' || p_month, p_alone) $$;

CREATE FUNCTION piecework_audit.lock_timesheet_row(p_w_id integer, p_smena integer,
                                                   p_month integer, p_year integer)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
SELECT piecework_audit.take_lock('timesheet row',
                                 p_w_id || '/' || p_smena || '/' || p_month || '/' || p_year, true)
$$;

-- A lot's remainder is checked and taken under its lock; the lots belong to
-- another system, whose rows the client may only read.
CREATE FUNCTION piecework_audit.lock_lot(p_id numeric)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$ SELECT piecework_audit.take_lock('lot', p_id::text, true) $$;

REVOKE ALL ON FUNCTION piecework_audit.lock_timesheet_month(integer, integer, boolean),
                       piecework_audit.lock_timesheet_row(integer, integer, integer, integer),
                       piecework_audit.lock_lot(numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION piecework_audit.lock_timesheet_month(integer, integer, boolean),
                          piecework_audit.lock_timesheet_row(integer, integer, integer, integer),
                          piecework_audit.lock_lot(numeric)
  TO piecework_admin, piecework_operator;

-- A month the functions can name: a year and a month number that exist.
CREATE FUNCTION piecework_audit.require_month(p_year integer, p_month integer)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
  IF p_year IS NULL OR p_month IS NULL THEN
    PERFORM piecework_audit.refuse('Не указан месяц: нужны год и номер месяца.');
  END IF;
  IF p_month NOT BETWEEN 1 AND 12 THEN
    PERFORM piecework_audit.refuse(format('Нет месяца с номером %s.', p_month));
  END IF;
  IF p_year NOT BETWEEN 1 AND 9999 THEN
    PERFORM piecework_audit.refuse(format('Нет года с номером %s.', p_year));
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION piecework_audit.close_month(p_year integer, p_month integer)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
DECLARE
  unaccepted bigint;
  over_24h   bigint;
BEGIN
  PERFORM piecework_audit.require_month(p_year, p_month);
  PERFORM piecework_audit.require_month_manager('Закрыть');
  PERFORM piecework_audit.take_lock('month', piecework_audit.month_text(p_year, p_month), true);
  IF EXISTS (SELECT FROM piecework_audit.closed_month WHERE year = p_year AND month = p_month) THEN
    PERFORM piecework_audit.refuse(format('Месяц %s уже закрыт.',
                                          piecework_audit.month_text(p_year, p_month)));
  END IF;
  SELECT count(*) FILTER (WHERE kind = 'unaccepted'), count(*) FILTER (WHERE kind = 'over_24h')
    INTO unaccepted, over_24h
    FROM piecework_audit.month_problems(p_year, p_month);
  INSERT INTO piecework_audit.closed_month (year, month) VALUES (p_year, p_month);
  PERFORM piecework_audit.write_entry('close_month', 'month', p_year * 100 + p_month, NULL, NULL,
    jsonb_build_object('month', piecework_audit.month_text(p_year, p_month),
                       'unaccepted', unaccepted, 'over_24h_days', over_24h));
END
$$;

CREATE OR REPLACE FUNCTION piecework_audit.open_month(p_year integer, p_month integer)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
BEGIN
  PERFORM piecework_audit.require_month(p_year, p_month);
  PERFORM piecework_audit.require_month_manager('Открыть');
  PERFORM piecework_audit.take_lock('month', piecework_audit.month_text(p_year, p_month), true);
  DELETE FROM piecework_audit.closed_month WHERE year = p_year AND month = p_month;
  IF NOT FOUND THEN
    PERFORM piecework_audit.refuse(format('Месяц %s не закрыт.',
                                          piecework_audit.month_text(p_year, p_month)));
  END IF;
  PERFORM piecework_audit.write_entry('open_month', 'month', p_year * 100 + p_month, NULL,
    jsonb_build_object('month', piecework_audit.month_text(p_year, p_month)), NULL);
END
$$;

-- The functions with raised rights read with row security off: a policy, if
-- one could ever be attached, raises an error instead of running.
ALTER FUNCTION piecework_audit.write_entry(text, text, bigint, integer, jsonb, jsonb)
  SET row_security = off;
ALTER FUNCTION piecework_audit.log_change() SET row_security = off;
ALTER FUNCTION piecework_audit.month_problems(integer, integer) SET row_security = off;

-- The role is asked first: an account that may not write at all is told so
-- in words, without touching the month's lock.
CREATE OR REPLACE FUNCTION piecework_audit.guard_record()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
  role      text := piecework_audit.acting_role();
  accepted  boolean := TG_OP <> 'INSERT' AND OLD.ok = 'ok';
  accepting boolean := TG_OP = 'UPDATE' AND OLD.ok IS DISTINCT FROM 'ok' AND NEW.ok = 'ok';
BEGIN
  IF role IN ('economist', 'none') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s может только просматривать записи выработки.', current_user));
  END IF;
  IF TG_OP <> 'INSERT' THEN
    PERFORM piecework_audit.refuse_closed(OLD.data,
      CASE WHEN TG_OP = 'DELETE' THEN 'запись выработки за него нельзя удалить'
           WHEN NEW.data IS DISTINCT FROM OLD.data THEN 'запись выработки нельзя перенести из него'
           WHEN accepting THEN 'запись выработки за него нельзя принять'
           ELSE 'запись выработки за него нельзя изменить' END);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM piecework_audit.refuse_closed(NEW.data,
      CASE WHEN TG_OP = 'INSERT' THEN 'запись выработки за него нельзя добавить'
           ELSE 'запись выработки нельзя перенести в него' END);
  END IF;
  IF role = 'admin' THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF accepted THEN
    PERFORM piecework_audit.refuse(
      'Запись выработки уже принята: изменить или удалить её может только администратор.');
  END IF;
  IF accepting OR (TG_OP = 'INSERT' AND NEW.ok = 'ok') THEN
    IF role <> 'inspector' THEN
      PERFORM piecework_audit.refuse('Принимать записи выработки может только контролёр.');
    END IF;
    IF TG_OP = 'INSERT' OR (to_jsonb(NEW) - 'ok') IS DISTINCT FROM (to_jsonb(OLD) - 'ok') THEN
      PERFORM piecework_audit.refuse('Контролёр может только принять запись выработки.');
    END IF;
    RETURN NEW;
  END IF;
  IF role = 'inspector' THEN
    PERFORM piecework_audit.refuse('Контролёр может только принимать записи выработки.');
  END IF;
  -- Any other mark would make a record look accepted, or hide it from the journal.
  IF TG_OP = 'INSERT' AND NEW.ok IS DISTINCT FROM 'no' THEN
    PERFORM piecework_audit.refuse('Новая запись выработки вносится с отметкой приёмки "no".');
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.ok IS DISTINCT FROM OLD.ok THEN
    PERFORM piecework_audit.refuse(
      'Отметку приёмки записи выработки меняет только контролёр, принимая её, или администратор.');
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

CREATE OR REPLACE FUNCTION piecework_audit.guard_timesheet()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
  IF piecework_audit.acting_role() NOT IN ('admin', 'operator') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может изменять табель по времени.', current_user));
  END IF;
  IF TG_OP <> 'INSERT' THEN
    PERFORM piecework_audit.refuse_closed(make_date(OLD.year, OLD.month, 1),
                                          'табель по времени за него не изменяется');
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM piecework_audit.refuse_closed(make_date(NEW.year, NEW.month, 1),
                                          'табель по времени за него не изменяется');
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- Prices, norms, operation types, operations and products: written by the
-- administrator and the operator only, whatever rights an account was given.
CREATE FUNCTION piecework_audit.guard_reference_book()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
  IF piecework_audit.acting_role() NOT IN ('admin', 'operator') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может изменять справочники.', current_user));
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

RESET ROLE;

CREATE TRIGGER oper_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.oper
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_reference_book();
CREATE TRIGGER norm_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.norm
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_reference_book();
CREATE TRIGGER vid_oper_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.vid_oper
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_reference_book();
CREATE TRIGGER izdel_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.izdel
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_reference_book();

-- The day post takes the timesheet's locks through the server's functions.
CREATE OR REPLACE FUNCTION accounts_dep.h_tabel__post_day(p_w_id integer, p_smena integer, p_date date)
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
  PERFORM piecework_audit.lock_timesheet_month(y, m, false);
  PERFORM piecework_audit.lock_timesheet_row(p_w_id, p_smena, m, y);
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
