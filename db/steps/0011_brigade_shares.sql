-- Step 11. A brigade's output divided by the hours each member worked, by his
-- labour-participation coefficient (KTU) or by both, besides the equal
-- division of before, which stays as it was for every caller.
--
-- * Each member row gets his hours (none until given) and his KTU (1,00).
-- * The record gets the way its output was divided (division): a brigade
--   list belongs to one record, so its way is the record's. Every record
--   already there reads 'equal', as every division before this step was.
-- * accounts_dep.divide_brigade_shares(record, way, seen) divides; the rules of
--   the record, its month and its acceptance hold as for every write of its
--   brigade, because it writes as the calling account through the same guards
--   and history triggers.

SET ROLE :"owner";

ALTER TABLE accounts_dep.person_temp
  ADD COLUMN hours integer CONSTRAINT person_temp_hours_positive CHECK (hours > 0),
  ADD COLUMN ktu numeric(3,2) NOT NULL DEFAULT 1
    CONSTRAINT person_temp_ktu_range CHECK (ktu > 0 AND ktu <= 3);

ALTER TABLE accounts_dep.smena
  ADD COLUMN division text NOT NULL DEFAULT 'equal'
    CONSTRAINT smena_division_known CHECK (division IN ('equal', 'hours', 'ktu', 'hours_ktu'));

-- A member's hours and KTU in words before the table's checks speak: a KTU
-- above 0 and at most 3; hours above 0 and at most the hours of the record's
-- shift (its "Время"), which no member can have worked longer.
CREATE FUNCTION accounts_dep.person_temp__check_share()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
  shift_hours integer;
BEGIN
  IF NEW.ktu IS NULL OR NEW.ktu <= 0 OR NEW.ktu > 3 THEN
    PERFORM piecework_audit.refuse(format(
      'КТУ члена бригады должен быть больше 0 и не больше 3, а указано %s.',
      coalesce(replace(NEW.ktu::text, '.', ','), 'пусто')));
  END IF;
  IF NEW.hours IS NOT NULL THEN
    IF NEW.hours <= 0 THEN
      PERFORM piecework_audit.refuse(format(
        'Часы члена бригады должны быть больше 0, а указано %s.', NEW.hours));
    END IF;
    SELECT s.time INTO shift_hours FROM accounts_dep.smena s WHERE s.id = NEW.id_smena;
    IF NEW.hours > coalesce(shift_hours, 0) THEN
      PERFORM piecework_audit.refuse(format(
        'Часы члена бригады (%s) больше, чем длится смена записи (%s ч, поле «Время»).',
        NEW.hours, coalesce(shift_hours, 0)));
    END IF;
  END IF;
  RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION accounts_dep.person_temp__check_share() FROM PUBLIC;

-- After person_temp_guard (triggers fire by name): the role, the month and the
-- acceptance are refused first.
CREATE TRIGGER person_temp_share_check BEFORE INSERT OR UPDATE OF hours, ktu, id_smena
  ON accounts_dep.person_temp
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.person_temp__check_share();

-- Divides `total` whole units in proportion to `weights` (each above 0): each
-- part gets the whole units of its exact share, and the units left over go one
-- each to the largest remainders, an equal remainder to the part listed first.
-- The parts add up to `total` exactly; the arithmetic is exact (numeric).
CREATE FUNCTION accounts_dep.largest_remainder_parts(p_total numeric, p_weights numeric[])
RETURNS numeric[] LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
  n      integer := coalesce(array_length(p_weights, 1), 0);
  whole  numeric := 0;
  parts  numeric[] := ARRAY[]::numeric[];
  rests  numeric[] := ARRAY[]::numeric[];
  leftover numeric;
  i      integer;
BEGIN
  IF n = 0 OR p_total IS NULL OR p_total < 0 OR p_total <> trunc(p_total) THEN
    RAISE EXCEPTION 'largest_remainder_parts: % whole units among % weights', p_total, n;
  END IF;
  FOR i IN 1 .. n LOOP
    IF p_weights[i] IS NULL OR p_weights[i] <= 0 THEN
      RAISE EXCEPTION 'largest_remainder_parts: weight % is %', i, p_weights[i];
    END IF;
    whole := whole + p_weights[i];
  END LOOP;
  -- total × w / W = quotient + remainder / W; remainders compared scaled by W.
  FOR i IN 1 .. n LOOP
    parts := parts || div(p_total * p_weights[i], whole);
    rests := rests || mod(p_total * p_weights[i], whole);
  END LOOP;
  leftover := p_total - (SELECT sum(x) FROM unnest(parts) x);
  FOR i IN SELECT k FROM generate_subscripts(rests, 1) k
            ORDER BY rests[k] DESC, k LIMIT leftover LOOP
    parts[i] := parts[i] + 1;
  END LOOP;
  RETURN parts;
END
$$;
REVOKE ALL ON FUNCTION accounts_dep.largest_remainder_parts(numeric, numeric[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION accounts_dep.largest_remainder_parts(numeric, numeric[])
  TO piecework_admin, piecework_operator;

-- The brigade list of a record as the client shows it, "id:person:hours:ktu"
-- per member in the list's order: the division compares it with what the
-- operator saw, so that a member added, removed or changed meanwhile by
-- someone else is not divided unseen.
CREATE FUNCTION accounts_dep.brigade_list_text(p_id_smena integer)
RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
SELECT coalesce(string_agg(concat_ws(':', t.id, t.id_person, coalesce(t.hours::text, '-'),
                                     t.ktu::text), ',' ORDER BY t.id), '')
  FROM accounts_dep.person_temp t
 WHERE t.id_smena = p_id_smena
$$;
-- Every role reads the brigade list, which carries it.
REVOKE ALL ON FUNCTION accounts_dep.brigade_list_text(integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION accounts_dep.brigade_list_text(integer)
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;

-- Divides a record's output among its brigade in the chosen way: 'equal' as
-- divide_between_person does, 'hours', 'ktu' or 'hours_ktu' by the weights
-- hours, KTU or hours × KTU of the members.
--
-- In the three weighted ways every member needs his hours (they are his
-- timesheet hours, not a share of the record's) and the whole brigade is
-- divided at once. The good pieces (quantity less rejects) and the rejects
-- are each divided by largest_remainder_parts, in whole units (a fractional
-- quantity in its own smallest decimal, at least thousandths); a member's
-- quantity is his good pieces plus his rejects. Every part keeps the record's
-- rate, so the parts' money, (quantity − rejects) × rate, adds up to the
-- record's exactly. The record's own worker keeps the record when he is a
-- member, else it passes to the first member listed; each other part is a
-- copy. Materials follow the quantity, the members' timesheet cells are
-- brought up to date. `p_seen` is the list as the operator saw it
-- (brigade_list_text); null skips that comparison. A refusal is in words and
-- leaves nothing written.
CREATE FUNCTION accounts_dep.divide_brigade_shares(p_id_smena integer, p_division text,
                                                   p_seen text)
RETURNS void LANGUAGE plpgsql
-- The catalog first and the session's temporary schema last; the equal
-- division and the day post it calls find their names (t_id) as before.
SET search_path = pg_catalog, accounts_dep, public, pg_temp AS
$$
DECLARE
  r         accounts_dep.smena%ROWTYPE;
  m         record;
  ids       bigint[] := ARRAY[]::bigint[];
  codes     integer[] := ARRAY[]::integer[];
  hours     integer[] := ARRAY[]::integer[];
  weights   numeric[] := ARRAY[]::numeric[];
  goods     numeric[];
  rejects   numeric[];
  kols      double precision[] := ARRAY[]::double precision[];
  shares    integer[];
  holder    integer;
  n         integer;
  unit      numeric;
  kol       numeric;
  good_u    numeric;
  name      text;
  u         record;
  taken     numeric;
  q         numeric;
  i         integer;
  new_id    integer;
BEGIN
  IF p_division IS NULL OR p_division NOT IN ('equal', 'hours', 'ktu', 'hours_ktu') THEN
    PERFORM piecework_audit.refuse(format('Нет такого способа деления выработки: %s.',
                                          coalesce(p_division, 'не указан')));
  END IF;
  SELECT * INTO r FROM accounts_dep.smena WHERE id = p_id_smena FOR UPDATE;
  IF NOT FOUND THEN
    PERFORM piecework_audit.refuse(format(
      'Записи выработки № %s нет: её удалил другой оператор.', p_id_smena));
  END IF;
  IF p_seen IS NOT NULL AND p_seen IS DISTINCT FROM accounts_dep.brigade_list_text(r.id) THEN
    PERFORM piecework_audit.refuse(
      'Бригаду записи изменил другой оператор: список прочитан заново. Проверьте его и '
      'разделите выработку ещё раз.');
  END IF;
  IF p_division = 'equal' THEN
    PERFORM accounts_dep.divide_between_person(r.id);
    RETURN;
  END IF;

  IF NOT EXISTS (SELECT FROM accounts_dep.person_temp t
                  WHERE t.id_smena = r.id AND t.id_smena_share IS NULL) THEN
    RETURN;
  END IF;
  IF r.ok IN ('ok', 'да') THEN
    PERFORM piecework_audit.refuse('Запись выработки уже принята: её выработку делить нельзя.');
  END IF;
  IF EXISTS (SELECT FROM accounts_dep.person_temp t
              WHERE t.id_smena = r.id AND t.id_smena_share IS NOT NULL) THEN
    PERFORM piecework_audit.refuse(
      'Выработка записи уже разделена между частью бригады: по часам и по КТУ делится только '
      'вся бригада сразу.');
  END IF;
  IF coalesce(r.brak, 0) < 0 OR coalesce(r.kol_vo, 0) < coalesce(r.brak, 0) THEN
    PERFORM piecework_audit.refuse('Брак записи больше её количества: делить нечего.');
  END IF;

  FOR m IN SELECT t.id, t.id_person, t.hours, t.ktu, p.s_caption, p.s_code
             FROM accounts_dep.person_temp t
             LEFT JOIN cmn_contractor.person p ON p.id = t.id_person
            WHERE t.id_smena = r.id
            ORDER BY t.id LOOP
    name := coalesce(trim(m.s_caption), 'член бригады ' || m.id_person);
    IF m.s_code IS NULL OR m.s_code !~ '^[0-9]{1,9}$' THEN
      PERFORM piecework_audit.refuse(format(
        'У «%s» нет табельного номера: его долю некому записать.', name));
    END IF;
    IF m.s_code::integer = ANY (codes) THEN
      PERFORM piecework_audit.refuse(format(
        '«%s» записан в бригаду дважды: удалите лишнюю строку.', name));
    END IF;
    IF m.hours IS NULL THEN
      PERFORM piecework_audit.refuse(format('У «%s» не указаны часы.', name));
    END IF;
    IF m.hours <= 0 OR m.hours > coalesce(r.time, 0) THEN
      PERFORM piecework_audit.refuse(format(
        'Часы «%s» (%s) должны быть больше 0 и не больше, чем длится смена записи (%s ч).',
        name, m.hours, coalesce(r.time, 0)));
    END IF;
    IF m.ktu <= 0 OR m.ktu > 3 THEN
      PERFORM piecework_audit.refuse(format(
        'КТУ «%s» должен быть больше 0 и не больше 3.', name));
    END IF;
    ids := ids || m.id;
    codes := codes || m.s_code::integer;
    hours := hours || m.hours;
    weights := weights || CASE p_division WHEN 'hours' THEN m.hours::numeric
                                          WHEN 'ktu' THEN m.ktu
                                          ELSE m.hours * m.ktu END;
  END LOOP;
  n := array_length(ids, 1);

  kol := coalesce(r.kol_vo, 0)::numeric;
  unit := CASE WHEN kol = trunc(kol) THEN 1
               ELSE power(10::numeric, -greatest(scale(kol), 3)) END;
  good_u := round((kol - coalesce(r.brak, 0)) / unit);
  goods := accounts_dep.largest_remainder_parts(good_u, weights);
  rejects := accounts_dep.largest_remainder_parts(coalesce(r.brak, 0), weights);
  FOR i IN 1 .. n LOOP
    kols := kols || (goods[i] * unit + rejects[i])::double precision;
  END LOOP;

  -- The record stays with its own worker when he is a member, else with the first listed.
  holder := coalesce(array_position(codes, r.w_id), 1);
  shares := array_fill(NULL::integer, ARRAY[n]);
  shares[holder] := r.id;
  FOR i IN 1 .. n LOOP
    CONTINUE WHEN i = holder;
    INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                    time, vvod, ok, prize, id_doc, id_doc_item,
                                    f_gds_qty_use, id_gds_use, id_cons_use, division)
    VALUES (codes[i], r.i_id, r.o_id, r.cena, kols[i], rejects[i], r.data, r.smena, r.color,
            hours[i], r.vvod, r.ok, r.prize, r.id_doc, r.id_doc_item,
            r.f_gds_qty_use, r.id_gds_use, r.id_cons_use, p_division)
    RETURNING id INTO new_id;
    shares[i] := new_id;
  END LOOP;
  UPDATE accounts_dep.smena
     SET w_id = codes[holder], kol_vo = kols[holder], brak = rejects[holder],
         time = hours[holder], division = p_division
   WHERE id = r.id;

  FOR u IN SELECT * FROM accounts_dep.smena_gds_use WHERE id_smena = r.id ORDER BY id LOOP
    taken := 0;
    FOR i IN 1 .. n LOOP
      CONTINUE WHEN i = holder;
      q := round(u.f_qty_use::numeric
                 * CASE WHEN kol = 0 THEN weights[i] / (SELECT sum(w) FROM unnest(weights) w)
                        ELSE kols[i]::numeric / kol END, 4);
      IF q > 0 THEN
        INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use)
        VALUES (shares[i], u.id_gds_use, q, u.id_cons_use);
        taken := taken + q;
      END IF;
    END LOOP;
    UPDATE accounts_dep.smena_gds_use SET f_qty_use = u.f_qty_use::numeric - taken
     WHERE id = u.id;
  END LOOP;

  FOR i IN 1 .. n LOOP
    UPDATE accounts_dep.person_temp SET id_smena_share = shares[i] WHERE id = ids[i];
  END LOOP;

  -- In the order of the workers, as the client holds cells, so that neither waits for the other.
  PERFORM accounts_dep.h_tabel__post_day(w, r.smena, r.data)
     FROM (SELECT DISTINCT unnest(codes || r.w_id) AS w ORDER BY 1) ws
    WHERE w IS NOT NULL;
END
$$;
REVOKE ALL ON FUNCTION accounts_dep.divide_brigade_shares(integer, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION accounts_dep.divide_brigade_shares(integer, text, text)
  TO piecework_admin, piecework_operator;

RESET ROLE;
