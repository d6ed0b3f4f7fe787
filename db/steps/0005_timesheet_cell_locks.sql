-- Step 5: a day cell written while its month is rebuilt waits for the rebuild,
-- and the division of a brigade's output posts the workers' cells in the order
-- the client takes them, so that neither waits for the other.
SET ROLE :"owner";

-- Sets a worker's day cell of the hour timesheet to the hours of his records
-- of that shift and date, creating the month row when there is none.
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

-- Divides a record's output among its brigade (the person_temp rows).
--
-- The parts go to the members not divided yet, each person once, and to the
-- record's own worker when he is in the brigade: he keeps the record, else it
-- passes to the first member entered; each other part is a copy of the record.
-- Quantity, rejects and hours are split equally, the first parts taking what
-- does not divide evenly: whole numbers in whole units, a fractional quantity
-- in thousandths or finer, so the parts always add up to the record. Material
-- rows are split in proportion to the quantity. Each divided member row keeps
-- the record of its share in id_smena_share, so calling again divides nothing.
-- The timesheet cells of everybody involved are brought up to date. A record
-- without undivided members is left alone; an accepted one is refused.
CREATE OR REPLACE FUNCTION accounts_dep.divide_between_person(p_id_smena t_id)
RETURNS void LANGUAGE plpgsql AS
$$
DECLARE
  r        accounts_dep.smena%ROWTYPE;
  holder   t_id;
  persons  t_id[];
  codes    integer[];
  shares   integer[];
  kols     double precision[];
  n        integer;
  unit     numeric;
  kol_u    numeric;
  u        record;
  taken    numeric;
  q        numeric;
  i        integer;
  new_id   integer;
BEGIN
  SELECT * INTO r FROM accounts_dep.smena WHERE id = p_id_smena FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;

  IF NOT EXISTS (SELECT 1 FROM accounts_dep.person_temp t
                  WHERE t.id_smena = r.id AND t.id_smena_share IS NULL) THEN
    RETURN;
  END IF;
  IF r.ok IN ('ok', 'да') THEN
    RAISE EXCEPTION 'запись % уже принята, её выработку делить нельзя', r.id;
  END IF;

  -- the record's worker, if he is a member of its brigade
  SELECT p.id INTO holder
    FROM accounts_dep.person_temp t
    JOIN cmn_contractor.person p ON p.id = t.id_person
   WHERE t.id_smena = r.id AND p.s_code ~ '^[0-9]+$' AND p.s_code::integer = r.w_id
   LIMIT 1;

  SELECT array_agg(m.id_person ORDER BY m.first_row), array_agg(m.code ORDER BY m.first_row)
    INTO persons, codes
    FROM (SELECT t.id_person, min(t.id) AS first_row, min(p.s_code)::integer AS code
            FROM accounts_dep.person_temp t
            JOIN cmn_contractor.person p ON p.id = t.id_person
           WHERE t.id_smena = r.id AND t.id_smena_share IS NULL
             AND p.s_code ~ '^[0-9]+$' AND t.id_person IS DISTINCT FROM holder
           GROUP BY t.id_person) m;

  IF holder IS NOT NULL THEN
    persons := holder || coalesce(persons, '{}');
    codes := r.w_id || coalesce(codes, '{}');
  END IF;
  n := coalesce(array_length(persons, 1), 0);

  IF n = 0 THEN
    RETURN;
  END IF;

  unit := CASE WHEN r.kol_vo = trunc(r.kol_vo) THEN 1
               ELSE power(10::numeric, -greatest(scale(r.kol_vo::numeric), 3)) END;
  kol_u := round(r.kol_vo::numeric / unit);
  shares := ARRAY[r.id];
  kols := ARRAY[]::double precision[];
  FOR i IN 1 .. n LOOP
    kols := kols || (accounts_dep.share_of(kol_u, n, i) * unit)::double precision;
  END LOOP;

  FOR i IN 2 .. n LOOP
    INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                    time, vvod, ok, prize, id_doc, id_doc_item,
                                    f_gds_qty_use, id_gds_use, id_cons_use)
    VALUES (codes[i], r.i_id, r.o_id, r.cena, kols[i],
            accounts_dep.share_of(r.brak, n, i), r.data, r.smena, r.color,
            accounts_dep.share_of(r.time, n, i), r.vvod, r.ok, r.prize, r.id_doc,
            r.id_doc_item, r.f_gds_qty_use, r.id_gds_use, r.id_cons_use)
    RETURNING id INTO new_id;
    shares := shares || new_id;
  END LOOP;

  UPDATE accounts_dep.smena
     SET w_id = codes[1], kol_vo = kols[1],
         brak = accounts_dep.share_of(r.brak, n, 1),
         time = accounts_dep.share_of(r.time, n, 1)
   WHERE id = r.id;

  FOR u IN SELECT * FROM accounts_dep.smena_gds_use WHERE id_smena = r.id ORDER BY id LOOP
    taken := 0;
    FOR i IN 2 .. n LOOP
      q := round(u.f_qty_use::numeric
                 * CASE WHEN r.kol_vo = 0 THEN 1.0 / n
                        ELSE kols[i]::numeric / r.kol_vo::numeric END, 4);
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
    UPDATE accounts_dep.person_temp SET id_smena_share = shares[i]
     WHERE id_smena = r.id AND id_person = persons[i] AND id_smena_share IS NULL;
  END LOOP;

  -- in the order of the workers, as the client holds cells, so that neither waits for the other
  PERFORM accounts_dep.h_tabel__post_day(w, r.smena, r.data)
     FROM (SELECT DISTINCT unnest(codes || r.w_id) AS w ORDER BY 1) ws
    WHERE w IS NOT NULL;
END
$$;

RESET ROLE;
