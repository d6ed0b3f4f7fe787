-- Step 6. Trust held by the server: the four group roles of the program, the change
-- history of every pay record and of the rates, and closed months.
--
-- The history and the closed months live in a schema of their own owned by a
-- role nobody logs in as: the client accounts (the built-in one owns
-- accounts_dep, and a schema's owner may drop whatever is in it) can read
-- them, and write them only through the functions below.

DO $$
DECLARE
  r text;
BEGIN
  FOREACH r IN ARRAY ARRAY['piecework_admin', 'piecework_economist', 'piecework_inspector',
                           'piecework_operator', 'piecework_history']
  LOOP
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN
      EXECUTE format('CREATE ROLE %I NOLOGIN', r);
    END IF;
  END LOOP;
END $$;

-- The built-in account (the owner of accounts_dep) is the administrator: a
-- site that keeps it loses nothing it could do before.
GRANT piecework_admin TO :"owner";

CREATE SCHEMA piecework_audit AUTHORIZATION piecework_history;
-- The month functions count the month's records as the history's owner.
GRANT USAGE ON SCHEMA accounts_dep TO piecework_history;
GRANT SELECT ON accounts_dep.smena TO piecework_history;
GRANT USAGE ON SCHEMA piecework_audit
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
-- An account outside the groups (a personal account given rights on the tables
-- directly, before the groups existed) runs the guards too: they ask its role
-- in this schema, and it reads its refusal in words rather than as a missing
-- right on the schema. The tables stay closed to it (SELECT goes to the groups
-- only) and the history is written only through the revoked functions.
GRANT USAGE ON SCHEMA piecework_audit TO PUBLIC;

SET ROLE piecework_history;

CREATE TABLE piecework_audit.history (
  id         bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  at         timestamptz NOT NULL DEFAULT clock_timestamp(),
  db_account text NOT NULL DEFAULT session_user,
  -- the operator's login: in built-in mode the client names it in application_name
  login      text NOT NULL DEFAULT current_setting('application_name'),
  action     text NOT NULL,
  object     text NOT NULL,
  object_id  bigint,
  -- the pay record an entry belongs to (the record itself, its material line or member)
  record_id  integer,
  old_values jsonb,
  new_values jsonb
);
CREATE INDEX history_record ON piecework_audit.history (record_id, id);
CREATE INDEX history_at ON piecework_audit.history (at);

CREATE TABLE piecework_audit.closed_month (
  year      integer NOT NULL,
  month     integer NOT NULL CHECK (month BETWEEN 1 AND 12),
  closed_at timestamptz NOT NULL DEFAULT clock_timestamp(),
  closed_by text NOT NULL DEFAULT session_user,
  PRIMARY KEY (year, month)
);

GRANT SELECT ON piecework_audit.history, piecework_audit.closed_month
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
-- Which months are closed is no secret: the journal of any account shows it.
GRANT SELECT ON piecework_audit.closed_month TO PUBLIC;

-- Writes one entry of the month functions; the row trigger writes its own.
CREATE FUNCTION piecework_audit.write_entry(p_action text, p_object text, p_object_id bigint,
                                            p_record_id integer, p_old jsonb, p_new jsonb)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS
$$
INSERT INTO piecework_audit.history (action, object, object_id, record_id, old_values, new_values)
VALUES (p_action, p_object, p_object_id, p_record_id, p_old, p_new)
$$;
REVOKE ALL ON FUNCTION piecework_audit.write_entry(text, text, bigint, integer, jsonb, jsonb) FROM PUBLIC;

-- The row trigger of every watched table: the record's id is the row's own
-- for a record, its id_smena for a material line or a brigade member. It runs
-- for every saved row, so it writes the entry itself (it belongs to the
-- history's owner) and compares the two versions in one pass over the columns.
CREATE FUNCTION piecework_audit.log_change()
RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS
$$
DECLARE
  old_values jsonb;
  new_values jsonb;
  row_now    jsonb;
  action     text := lower(TG_OP);
  record     integer;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    SELECT jsonb_object_agg(o.key, o.value), jsonb_object_agg(o.key, n.value)
      INTO old_values, new_values
      FROM jsonb_each(to_jsonb(OLD)) o JOIN jsonb_each(to_jsonb(NEW)) n ON n.key = o.key
     WHERE o.value IS DISTINCT FROM n.value;
    IF new_values IS NULL THEN
      RETURN NULL;
    END IF;
    row_now := to_jsonb(NEW);
  ELSIF TG_OP = 'INSERT' THEN
    new_values := to_jsonb(NEW);
    row_now := new_values;
  ELSE
    old_values := to_jsonb(OLD);
    row_now := old_values;
  END IF;
  IF TG_TABLE_NAME = 'smena' THEN
    record := (row_now ->> 'id')::integer;
    IF new_values ? 'ok' AND old_values ? 'ok' THEN
      IF new_values ->> 'ok' = 'ok' THEN
        action := 'accept';
      ELSIF old_values ->> 'ok' = 'ok' THEN
        action := 'unaccept';
      END IF;
    END IF;
  ELSIF TG_TABLE_NAME IN ('smena_gds_use', 'person_temp') THEN
    record := (row_now ->> 'id_smena')::integer;
  END IF;
  INSERT INTO piecework_audit.history (action, object, object_id, record_id, old_values, new_values)
  VALUES (action, TG_TABLE_NAME, (row_now ->> 'id')::bigint, record, old_values, new_values);
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION piecework_audit.log_change() FROM PUBLIC;

-- Closed months: whether a date's month is closed. Taking the month's lock
-- shared makes a write wait for a close in progress (and a close wait for the
-- writes in progress), so that nothing slips into a month as it closes.
CREATE FUNCTION piecework_audit.month_closed(p_year integer, p_month integer)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS
$$
BEGIN
  PERFORM pg_advisory_xact_lock_shared(hashtext('piecework_audit.closed_month'), p_year * 100 + p_month);
  RETURN EXISTS (SELECT FROM piecework_audit.closed_month WHERE year = p_year AND month = p_month);
END
$$;

CREATE FUNCTION piecework_audit.month_text(p_year integer, p_month integer)
RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT lpad(p_month::text, 2, '0') || '.' || p_year $$;

-- Refuses a write that touches a closed month; the message names it.
CREATE FUNCTION piecework_audit.refuse_closed(p_date date, p_what text)
RETURNS void LANGUAGE plpgsql AS
$$
DECLARE
  y integer := extract(year FROM p_date)::int;
  m integer := extract(month FROM p_date)::int;
BEGIN
  IF p_date IS NOT NULL AND piecework_audit.month_closed(y, m) THEN
    RAISE EXCEPTION 'Месяц % закрыт: %.', piecework_audit.month_text(y, m), p_what
      USING ERRCODE = 'PW001';
  END IF;
END
$$;

-- What an account is to the program; the acting one by default. Superusers
-- (an administrator maintaining the database) count as administrators.
CREATE FUNCTION piecework_audit.acting_role(p_account name DEFAULT current_user)
RETURNS text LANGUAGE sql STABLE AS
$$
SELECT CASE
         WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = p_account)
           OR pg_has_role(p_account, 'piecework_admin', 'MEMBER') THEN 'admin'
         WHEN pg_has_role(p_account, 'piecework_inspector', 'MEMBER') THEN 'inspector'
         WHEN pg_has_role(p_account, 'piecework_operator', 'MEMBER') THEN 'operator'
         WHEN pg_has_role(p_account, 'piecework_economist', 'MEMBER') THEN 'economist'
         ELSE 'none'
       END
$$;

CREATE FUNCTION piecework_audit.refuse(p_message text)
RETURNS void LANGUAGE plpgsql AS
$$
BEGIN
  RAISE EXCEPTION '%', p_message USING ERRCODE = 'PW001';
END
$$;

-- The rules of a record: an operator adds, changes and deletes it while it is
-- not accepted and cannot accept it; an inspector only accepts; an economist
-- only reads; an administrator does everything, undoing an acceptance too.
-- No record of a closed month changes, nor moves into or out of one.
CREATE FUNCTION piecework_audit.guard_record()
RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
  role      text := piecework_audit.acting_role();
  accepted  boolean := TG_OP <> 'INSERT' AND OLD.ok = 'ok';
  accepting boolean := TG_OP = 'UPDATE' AND OLD.ok IS DISTINCT FROM 'ok' AND NEW.ok = 'ok';
BEGIN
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
  IF role IN ('economist', 'none') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s может только просматривать записи выработки.', current_user));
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
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- A material line or a brigade member follows its record: written only while
-- the record is open to the acting account, never in a closed month. When the
-- record is gone (a cascade of its deletion) the record's own rule has decided.
CREATE FUNCTION piecework_audit.guard_record_part()
RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
  role   text := piecework_audit.acting_role();
  ids    integer[] := ARRAY[]::integer[];
  rec    record;
  what   text := CASE WHEN TG_TABLE_NAME = 'smena_gds_use' THEN 'расход ТМЦ' ELSE 'бригаду' END;
  closed text := CASE WHEN TG_TABLE_NAME = 'smena_gds_use'
                      THEN 'расход ТМЦ записи выработки за него нельзя изменить'
                      ELSE 'бригаду записи выработки за него нельзя изменить' END;
BEGIN
  IF TG_OP <> 'INSERT' THEN ids := ids || OLD.id_smena; END IF;
  IF TG_OP <> 'DELETE' THEN ids := ids || NEW.id_smena; END IF;
  FOR rec IN SELECT s.data, s.ok FROM accounts_dep.smena s WHERE s.id = ANY (ids) LOOP
    PERFORM piecework_audit.refuse_closed(rec.data, closed);
    IF role <> 'admin' AND rec.ok = 'ok' THEN
      PERFORM piecework_audit.refuse(format(
        'Запись выработки уже принята: изменить её %s может только администратор.', what));
    END IF;
  END LOOP;
  IF role NOT IN ('admin', 'operator') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может изменять %s записи выработки.', current_user, what));
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- The hour timesheet of a closed month is not rebuilt nor posted to; only
-- operators and administrators write it.
CREATE FUNCTION piecework_audit.guard_timesheet()
RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
  role text := piecework_audit.acting_role();
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM piecework_audit.refuse_closed(make_date(OLD.year, OLD.month, 1),
                                          'табель по времени за него не изменяется');
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM piecework_audit.refuse_closed(make_date(NEW.year, NEW.month, 1),
                                          'табель по времени за него не изменяется');
  END IF;
  IF role NOT IN ('admin', 'operator') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может изменять табель по времени.', current_user));
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- Closing a month: the administrator or the economist. The history keeps
-- what was still wrong at that moment (records not accepted, days over 24
-- hours), as the server counts it, whatever the client showed.
CREATE FUNCTION piecework_audit.month_problems(p_year integer, p_month integer)
RETURNS TABLE (kind text, data date, w_id integer, smena_id integer, hours bigint)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS
$$
SELECT 'unaccepted', s.data, s.w_id, s.id, s.time::bigint
  FROM accounts_dep.smena s
 WHERE s.data >= make_date(p_year, p_month, 1)
   AND s.data < make_date(p_year, p_month, 1) + interval '1 month'
   AND s.ok IS DISTINCT FROM 'ok'
UNION ALL
SELECT 'over_24h', s.data, s.w_id, NULL, sum(s.time)
  FROM accounts_dep.smena s
 WHERE s.data >= make_date(p_year, p_month, 1)
   AND s.data < make_date(p_year, p_month, 1) + interval '1 month'
 GROUP BY s.data, s.w_id
HAVING sum(s.time) > 24
 ORDER BY 2, 3, 4
$$;

-- Inside the month functions the acting account is the session's.
CREATE FUNCTION piecework_audit.require_month_manager(p_action text)
RETURNS void LANGUAGE plpgsql AS
$$
BEGIN
  IF piecework_audit.acting_role(session_user) NOT IN ('admin', 'economist') THEN
    PERFORM piecework_audit.refuse(format(
      '%s месяц может только администратор или экономист.', p_action));
  END IF;
END
$$;

CREATE FUNCTION piecework_audit.close_month(p_year integer, p_month integer)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS
$$
DECLARE
  unaccepted bigint;
  over_24h   bigint;
BEGIN
  IF p_month NOT BETWEEN 1 AND 12 THEN
    PERFORM piecework_audit.refuse(format('Нет месяца с номером %s.', p_month));
  END IF;
  PERFORM piecework_audit.require_month_manager('Закрыть');
  PERFORM pg_advisory_xact_lock(hashtext('piecework_audit.closed_month'), p_year * 100 + p_month);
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

CREATE FUNCTION piecework_audit.open_month(p_year integer, p_month integer)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS
$$
BEGIN
  PERFORM piecework_audit.require_month_manager('Открыть');
  PERFORM pg_advisory_xact_lock(hashtext('piecework_audit.closed_month'), p_year * 100 + p_month);
  DELETE FROM piecework_audit.closed_month WHERE year = p_year AND month = p_month;
  IF NOT FOUND THEN
    PERFORM piecework_audit.refuse(format('Месяц %s не закрыт.',
                                          piecework_audit.month_text(p_year, p_month)));
  END IF;
  PERFORM piecework_audit.write_entry('open_month', 'month', p_year * 100 + p_month, NULL,
    jsonb_build_object('month', piecework_audit.month_text(p_year, p_month)), NULL);
END
$$;

REVOKE ALL ON FUNCTION piecework_audit.close_month(integer, integer),
                       piecework_audit.open_month(integer, integer),
                       piecework_audit.month_problems(integer, integer) FROM PUBLIC;
-- Everyone may call them: the functions themselves refuse, in words, whoever
-- may not close or open a month.
GRANT EXECUTE ON FUNCTION piecework_audit.close_month(integer, integer),
                          piecework_audit.open_month(integer, integer),
                          piecework_audit.month_problems(integer, integer)
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;

RESET ROLE;

-- The watched tables. Guards run before the write, the history after it, so
-- that a refused write leaves no entry.
CREATE TRIGGER smena_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.smena
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_record();
CREATE TRIGGER smena_gds_use_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.smena_gds_use
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_record_part();
CREATE TRIGGER person_temp_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.person_temp
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_record_part();
CREATE TRIGGER h_tabel_guard BEFORE INSERT OR UPDATE OR DELETE ON accounts_dep.h_tabel
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.guard_timesheet();

CREATE TRIGGER smena_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.smena
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();
CREATE TRIGGER smena_gds_use_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.smena_gds_use
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();
CREATE TRIGGER person_temp_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.person_temp
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();
CREATE TRIGGER oper_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.oper
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();
CREATE TRIGGER norm_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.norm
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();
CREATE TRIGGER vid_oper_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.vid_oper
  FOR EACH ROW EXECUTE FUNCTION piecework_audit.log_change();

-- What each role may touch. The record tables are open to every role's
-- statements and their guards decide, so that a refusal names what was
-- refused; the reference books and the version row go by privileges alone.
GRANT USAGE ON SCHEMA accounts_dep, cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT SELECT ON ALL TABLES IN SCHEMA accounts_dep, cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc,
                                     cmn_gds_and_srv
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA accounts_dep
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT INSERT, UPDATE, DELETE ON accounts_dep.smena, accounts_dep.smena_gds_use, accounts_dep.person_temp,
                                accounts_dep.h_tabel
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT INSERT, UPDATE, DELETE ON accounts_dep.oper, accounts_dep.norm, accounts_dep.vid_oper,
                                accounts_dep.izdel
  TO piecework_admin, piecework_operator;
-- Every client writes the build stamp of the newest version that has run.
GRANT INSERT, UPDATE ON accounts_dep.ver
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA accounts_dep
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;
