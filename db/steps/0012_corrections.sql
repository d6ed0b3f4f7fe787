-- Step 12. An accepted record is corrected, never rewritten: the original
-- stays as it was accepted, a reversing record (its quantity, rejects and
-- hours negated) cancels it, and a new accepted record carries the corrected
-- values. Every sum over the records (the reports, the timesheet, the chart)
-- therefore comes to the corrected figures without a statement of its own
-- knowing about corrections.
--
-- * accounts_dep.smena_correction links the three and keeps who corrected,
--   when and why; one correction per record (a correction is corrected in
--   its turn, which makes a chain).
-- * accounts_dep.correct_record(...) is the only way in: the inspector and
--   the administrator correct, in words refused for everybody else, in one
--   unit with the materials and the brigade carried over when asked, the
--   timesheet cells of both days recounted, and one history entry with the
--   reason, the old and the new values.
-- * A corrected record and a reversal are neither changed nor deleted by
--   anybody; a correction is not deleted (it is corrected instead).

SET ROLE :"owner";

CREATE TABLE accounts_dep.smena_correction (
  original_id   integer PRIMARY KEY REFERENCES accounts_dep.smena (id),
  reversal_id   integer NOT NULL UNIQUE REFERENCES accounts_dep.smena (id),
  correction_id integer NOT NULL UNIQUE REFERENCES accounts_dep.smena (id),
  reason        text NOT NULL CONSTRAINT smena_correction_reason_given CHECK (btrim(reason) <> ''),
  made_at       timestamptz NOT NULL DEFAULT clock_timestamp(),
  made_by       text NOT NULL DEFAULT session_user,
  -- the operator's login: in built-in mode the client names it in application_name
  login         text NOT NULL DEFAULT current_setting('application_name')
);
-- Every role reads the marks the journal shows; only correct_record writes.
GRANT SELECT ON accounts_dep.smena_correction
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;

-- Who corrected a record and when, in the words of a refusal.
CREATE FUNCTION accounts_dep.correction_text(c accounts_dep.smena_correction)
RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
SELECT format('%s %s', coalesce(nullif(btrim(c.login), ''), c.made_by),
              to_char(c.made_at, 'DD.MM.YYYY HH24:MI'))
$$;
REVOKE ALL ON FUNCTION accounts_dep.correction_text(accounts_dep.smena_correction) FROM PUBLIC;

-- The original and the reversal stay as they are; a correction stays too,
-- though an administrator may still change it as any accepted record.
-- It reads the links with the owner's rights, so that an account outside the
-- groups is told by the record's own guard what it may not do.
CREATE FUNCTION accounts_dep.smena__keep_corrected()
RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
DECLARE
  c accounts_dep.smena_correction%ROWTYPE;
BEGIN
  SELECT * INTO c FROM accounts_dep.smena_correction WHERE original_id = OLD.id;
  IF FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s исправлена (исправление — запись № %s): её не изменяют и не удаляют.',
      OLD.id, c.correction_id));
  END IF;
  SELECT * INTO c FROM accounts_dep.smena_correction WHERE reversal_id = OLD.id;
  IF FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s — сторно исправленной записи № %s: её не изменяют и не удаляют.',
      OLD.id, c.original_id));
  END IF;
  IF TG_OP = 'DELETE' THEN
    SELECT * INTO c FROM accounts_dep.smena_correction WHERE correction_id = OLD.id;
    IF FOUND THEN
      PERFORM piecework_audit.refuse(format(
        'Запись выработки № %s — исправление записи № %s: её не удаляют, а исправляют.',
        OLD.id, c.original_id));
    END IF;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
REVOKE ALL ON FUNCTION accounts_dep.smena__keep_corrected() FROM PUBLIC;

-- Corrects the accepted record p_id with the values given. p_version is the
-- record's version (xmin) as the inspector saw it: a record changed since is
-- not corrected unseen. p_carry moves the materials and the brigade over to
-- the correction (the reversal takes the materials back). Returns the
-- correction's id; a refusal is in words and leaves nothing written.
CREATE FUNCTION accounts_dep.correct_record(
  p_id integer, p_version text, p_reason text,
  p_w_id integer, p_i_id integer, p_o_id integer, p_cena double precision,
  p_kol_vo double precision, p_brak integer, p_data date, p_smena integer, p_time integer,
  p_id_doc numeric, p_id_doc_item numeric, p_carry boolean)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
DECLARE
  role        text := piecework_audit.acting_role(session_user);
  reason      text := btrim(coalesce(p_reason, ''));
  r           accounts_dep.smena%ROWTYPE;
  n           accounts_dep.smena%ROWTYPE;
  c           accounts_dep.smena_correction%ROWTYPE;
  version     text;
  reversal    integer;
  correction  integer;
  old_values  jsonb;
  new_values  jsonb;
BEGIN
  IF role NOT IN ('admin', 'inspector') THEN
    PERFORM piecework_audit.refuse(format(
      'Учётная запись %s не может исправлять принятые записи выработки: это делают контролёр '
      'и администратор.', session_user));
  END IF;
  IF reason = '' THEN
    PERFORM piecework_audit.refuse('Укажите причину исправления: без неё исправление не сохраняется.');
  END IF;
  IF length(reason) > 500 THEN
    PERFORM piecework_audit.refuse('Причина исправления длиннее 500 знаков: сократите её.');
  END IF;

  SELECT * INTO r FROM accounts_dep.smena WHERE id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Записи выработки № %s нет: её удалил другой оператор.', p_id));
  END IF;
  SELECT * INTO c FROM accounts_dep.smena_correction WHERE original_id = r.id;
  IF FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s уже исправил %s: исправление — запись № %s. Обновите журнал; '
      'исправить можно только исправление.', r.id, accounts_dep.correction_text(c),
      c.correction_id));
  END IF;
  SELECT * INTO c FROM accounts_dep.smena_correction WHERE reversal_id = r.id;
  IF FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s — сторно исправленной записи № %s: её не исправляют.',
      r.id, c.original_id));
  END IF;
  IF r.ok IS DISTINCT FROM 'ok' THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s не принята: её изменяют кнопкой «Изменить», а не исправляют.', r.id));
  END IF;
  SELECT s.xmin::text INTO version FROM accounts_dep.smena s WHERE s.id = r.id;
  IF p_version IS DISTINCT FROM version THEN
    PERFORM piecework_audit.refuse(format(
      'Запись выработки № %s изменил другой оператор, пока вы её исправляли: обновите журнал '
      'и исправьте её снова.', r.id));
  END IF;
  PERFORM piecework_audit.refuse_closed(r.data, 'запись выработки за него нельзя исправить');
  PERFORM piecework_audit.refuse_closed(p_data, 'исправление в него внести нельзя');

  n := r;
  n.w_id := p_w_id; n.i_id := p_i_id; n.o_id := p_o_id; n.cena := p_cena;
  n.kol_vo := p_kol_vo; n.brak := p_brak; n.data := p_data; n.smena := p_smena;
  n.time := p_time; n.id_doc := p_id_doc; n.id_doc_item := p_id_doc_item;
  SELECT jsonb_object_agg(o.key, o.value), jsonb_object_agg(o.key, w.value)
    INTO old_values, new_values
    FROM jsonb_each(to_jsonb(r)) o JOIN jsonb_each(to_jsonb(n)) w ON w.key = o.key
   WHERE o.value IS DISTINCT FROM w.value;
  IF new_values IS NULL THEN
    PERFORM piecework_audit.refuse('Исправление не отличается от записи: сохранять нечего.');
  END IF;

  INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time,
                                  vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                                  id_cons_use, division)
  VALUES (r.w_id, r.i_id, r.o_id, r.cena, -r.kol_vo, -r.brak, r.data, r.smena, r.color, -r.time,
          now(), 'ok', r.prize, r.id_doc, r.id_doc_item, -r.f_gds_qty_use, r.id_gds_use,
          r.id_cons_use, r.division)
  RETURNING id INTO reversal;
  INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time,
                                  vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                                  id_cons_use, division)
  VALUES (n.w_id, n.i_id, n.o_id, n.cena, n.kol_vo, n.brak, n.data, n.smena, n.color, n.time,
          now(), 'ok', n.prize, n.id_doc, n.id_doc_item, n.f_gds_qty_use, n.id_gds_use,
          n.id_cons_use, n.division)
  RETURNING id INTO correction;

  IF p_carry THEN
    INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use)
    SELECT v.id_smena, u.id_gds_use, v.sign * u.f_qty_use, u.id_cons_use
      FROM accounts_dep.smena_gds_use u
     CROSS JOIN (VALUES (reversal, -1), (correction, 1)) v(id_smena, sign)
     WHERE u.id_smena = r.id
     ORDER BY v.sign, u.id;
    INSERT INTO accounts_dep.person_temp (id_smena, id_person, id_smena_share, hours, ktu)
    SELECT correction, t.id_person, t.id_smena_share, t.hours, t.ktu
      FROM accounts_dep.person_temp t
     WHERE t.id_smena = r.id
     ORDER BY t.id;
  END IF;

  INSERT INTO accounts_dep.smena_correction (original_id, reversal_id, correction_id, reason)
  VALUES (r.id, reversal, correction, reason);
  PERFORM piecework_audit.write_entry('correct', 'smena_correction', correction, r.id, old_values,
    new_values || jsonb_build_object('reason', reason, 'reversal_id', reversal,
                                     'correction_id', correction));

  -- Both days' cells, in the order of worker, shift and date that every
  -- writer of the timesheet keeps.
  PERFORM accounts_dep.h_tabel__post_day(cell.w, cell.s, cell.d)
     FROM (SELECT DISTINCT w, s, d
             FROM (VALUES (r.w_id, r.smena, r.data), (n.w_id, n.smena, n.data)) x(w, s, d)
            WHERE w IS NOT NULL AND s IS NOT NULL AND d IS NOT NULL
            ORDER BY 1, 2, 3) cell;
  RETURN correction;
END
$$;
REVOKE ALL ON FUNCTION accounts_dep.correct_record(integer, text, text, integer, integer, integer,
  double precision, double precision, integer, date, integer, integer, numeric, numeric, boolean)
  FROM PUBLIC;
-- Every role may call it: the function itself refuses, in words, whoever may not correct.
GRANT EXECUTE ON FUNCTION accounts_dep.correct_record(integer, text, text, integer, integer,
  integer, double precision, double precision, integer, date, integer, integer, numeric, numeric,
  boolean)
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;

RESET ROLE;

-- correct_record writes as the schema's owner, which the guards count as an
-- administrator: the month's and the timesheet's locks and the history entry
-- are taken through the same functions as every other writer's.
SET ROLE piecework_history;
GRANT EXECUTE ON FUNCTION piecework_audit.month_closed(integer, integer),
                          piecework_audit.lock_timesheet_month(integer, integer, boolean),
                          piecework_audit.lock_timesheet_row(integer, integer, integer, integer),
                          piecework_audit.write_entry(text, text, bigint, integer, jsonb, jsonb)
  TO piecework_owner;
RESET ROLE;

-- Before the guards (triggers fire by name): a corrected record is refused as such.
CREATE TRIGGER smena_correction_keep BEFORE UPDATE OR DELETE ON accounts_dep.smena
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.smena__keep_corrected();
CREATE TRIGGER smena_correction_truncate BEFORE TRUNCATE ON accounts_dep.smena_correction
  FOR EACH STATEMENT EXECUTE FUNCTION piecework_audit.refuse_truncate();
