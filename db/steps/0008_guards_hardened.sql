-- Step 8. The guards of step 6 hold against whatever a client account sends:
--
-- * Every function of piecework_audit looks names up in pg_catalog first and in
--   the session's temporary schema last. Left out of a search path, the
--   temporary schema is searched before pg_catalog, so a temporary table named
--   pg_roles made an operator an administrator to acting_role().
-- * Writes run at READ COMMITTED only: a REPEATABLE READ transaction begun
--   before a month closed would not see the close and could still write into it.
-- * A material line or brigade member locks its record shared while it is
--   written, so the record is not accepted, moved or deleted under it; the
--   check no longer reads a version that another transaction is changing.
-- * Only an administrator sets the acceptance mark to anything but "no" on a
--   new record, or changes it otherwise than by an inspector's acceptance.
-- * The watched tables are not emptied by TRUNCATE, which fires no row trigger:
--   it would bypass the closed months and the history. A superuser maintaining
--   the database still may.

SET ROLE piecework_history;

CREATE OR REPLACE FUNCTION piecework_audit.acting_role(p_account name DEFAULT current_user)
RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
SELECT CASE
         WHEN (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = p_account)
           OR pg_catalog.pg_has_role(p_account, 'piecework_admin', 'MEMBER') THEN 'admin'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_inspector', 'MEMBER') THEN 'inspector'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_operator', 'MEMBER') THEN 'operator'
         WHEN pg_catalog.pg_has_role(p_account, 'piecework_economist', 'MEMBER') THEN 'economist'
         ELSE 'none'
       END
$$;

CREATE OR REPLACE FUNCTION piecework_audit.refuse_closed(p_date date, p_what text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
  y integer := extract(year FROM p_date)::int;
  m integer := extract(month FROM p_date)::int;
BEGIN
  IF current_setting('transaction_isolation') <> 'read committed' THEN
    PERFORM piecework_audit.refuse(
      'Записи выработки и табель по времени изменяются только в транзакциях READ COMMITTED: '
      'в других запись может не заметить, что месяц закрыт.');
  END IF;
  IF p_date IS NOT NULL AND piecework_audit.month_closed(y, m) THEN
    RAISE EXCEPTION 'Месяц % закрыт: %.', piecework_audit.month_text(y, m), p_what
      USING ERRCODE = 'PW001';
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION piecework_audit.guard_record()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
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

CREATE OR REPLACE FUNCTION piecework_audit.guard_record_part()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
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
  IF role NOT IN ('admin', 'operator') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может изменять %s записи выработки.', current_user, what));
  END IF;
  IF TG_OP <> 'INSERT' THEN ids := ids || OLD.id_smena; END IF;
  IF TG_OP <> 'DELETE' THEN ids := ids || NEW.id_smena; END IF;
  -- Shared locks: until this write ends the record is neither accepted, moved
  -- nor deleted, and a change of it in progress is waited for, not read past.
  FOR rec IN SELECT s.data, s.ok FROM accounts_dep.smena s
              WHERE s.id = ANY (ids) ORDER BY s.id FOR SHARE OF s LOOP
    PERFORM piecework_audit.refuse_closed(rec.data, closed);
    IF role <> 'admin' AND rec.ok = 'ok' THEN
      PERFORM piecework_audit.refuse(format(
        'Запись выработки уже принята: изменить её %s может только администратор.', what));
    END IF;
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

CREATE FUNCTION piecework_audit.refuse_truncate()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
  IF NOT coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = current_user),
                  false) THEN
    PERFORM piecework_audit.refuse(format(
      'Таблицу %s нельзя очистить целиком: её строки удаляются по одной, '
      'под проверкой закрытых месяцев и с записью в историю.', TG_TABLE_NAME));
  END IF;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION piecework_audit.refuse_truncate() FROM PUBLIC;

ALTER FUNCTION piecework_audit.write_entry(text, text, bigint, integer, jsonb, jsonb)
  SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.log_change() SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.month_closed(integer, integer) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.month_text(integer, integer) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.refuse(text) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.guard_timesheet() SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.month_problems(integer, integer) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.require_month_manager(text) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.close_month(integer, integer) SET search_path = pg_catalog, pg_temp;
ALTER FUNCTION piecework_audit.open_month(integer, integer) SET search_path = pg_catalog, pg_temp;

RESET ROLE;

CREATE TRIGGER smena_truncate BEFORE TRUNCATE ON accounts_dep.smena
  FOR EACH STATEMENT EXECUTE FUNCTION piecework_audit.refuse_truncate();
CREATE TRIGGER smena_gds_use_truncate BEFORE TRUNCATE ON accounts_dep.smena_gds_use
  FOR EACH STATEMENT EXECUTE FUNCTION piecework_audit.refuse_truncate();
CREATE TRIGGER person_temp_truncate BEFORE TRUNCATE ON accounts_dep.person_temp
  FOR EACH STATEMENT EXECUTE FUNCTION piecework_audit.refuse_truncate();
CREATE TRIGGER h_tabel_truncate BEFORE TRUNCATE ON accounts_dep.h_tabel
  FOR EACH STATEMENT EXECUTE FUNCTION piecework_audit.refuse_truncate();
