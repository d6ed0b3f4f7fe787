-- Session functions that fill shift records, their materials and the hour
-- timesheet. Included by seed.sql, refresh.sql and the large generator; they
-- expect the reference data of catalog.sql.
\ir today.sql

-- Shift records for every day in [d_from, d_to], set-based. A worker comes on
-- a weekday with probability p_weekday and on a weekend day with p_weekend
-- (while one of his movements covers the day), works his own shift (1 to 3;
-- one day in twenty overtime, shift 4) and fills one to three records that
-- share the day's hours (mostly 8). Each record is a line of a requisition of
-- the last 45 days and an operation of that line's product; the rate is the
-- operation's lowest norm with the day-off and shift factors. Records before
-- accept_before are accepted. Returns the number of records added.
CREATE FUNCTION pg_temp.demo_records(d_from date, d_to date, p_weekday float8, p_weekend float8,
                                     accept_before date) RETURNS bigint
LANGUAGE plpgsql AS
$$
DECLARE
  added bigint;
BEGIN
  CREATE TEMP TABLE demo_line ON COMMIT DROP AS
  SELECT row_number() OVER (ORDER BY d.d_date, i.id)::int AS n, i.id AS id_item, i.id_doc,
         g.id_izdel::int AS i_id, i.f_qty, d.d_date
    FROM mnf_doc.doc_item i
    JOIN mnf_doc.doc d ON d.id = i.id_doc
    JOIN cmn_gds_and_srv.gds g ON g.id = i.id_gds
   WHERE g.id_izdel IS NOT NULL;
  CREATE UNIQUE INDEX ON demo_line (n);

  CREATE TEMP TABLE demo_op ON COMMIT DROP AS
  SELECT o.id, o.i_id, v.vid, min(n.price) AS price
    FROM accounts_dep.oper o
    JOIN accounts_dep.vid_oper v ON v.id = o.vid
    JOIN accounts_dep.norm n ON n.o_id = o.id
   GROUP BY o.id, o.i_id, v.vid;
  CREATE TEMP TABLE demo_product_ops ON COMMIT DROP AS
  SELECT i_id, array_agg(id ORDER BY id) AS ops FROM demo_op GROUP BY i_id;

  INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time,
                                  vvod, ok, prize, id_doc, id_doc_item)
  WITH workers AS (
    SELECT p.s_code::int AS w_id, row_number() OVER (ORDER BY p.id) AS rn,
           min(m.d_begin) AS d_begin, max(coalesce(m.d_end, 'infinity')) AS d_end
      FROM cmn_contractor.person p
      JOIN hrms_movement.movement m ON m.id_employee = p.id
     WHERE p.b_employee
     GROUP BY p.id, p.s_code),
  days AS (
    SELECT d::date AS day, extract(isodow FROM d) >= 6 AS weekend,
           coalesce(w.lo, 1) AS lo, coalesce(w.hi, (SELECT max(n) FROM demo_line)) AS hi
      FROM generate_series(d_from, d_to, interval '1 day') d
      LEFT JOIN LATERAL (SELECT min(l.n) AS lo, max(l.n) AS hi FROM demo_line l
                          WHERE l.d_date BETWEEN d::date - 45 AND d::date) w ON w.lo IS NOT NULL),
  worker_days AS (
    SELECT wd.*,
           CASE WHEN r_shift < 0.05 THEN 4 WHEN weekend THEN 1
                WHEN rn % 20 < 9 THEN 1 WHEN rn % 20 < 16 THEN 2 ELSE 3 END AS shift,
           CASE WHEN r_hours < 0.75 THEN 8 WHEN r_hours < 0.85 THEN 12
                WHEN r_hours < 0.93 THEN 10 ELSE 4 END AS hours
      FROM (SELECT w.w_id, w.rn, d.day, d.weekend, d.lo, d.hi, random() AS r_come,
                   random() AS r_shift, random() AS r_hours,
                   1 + (random() < 0.6)::int + (random() < 0.4)::int AS k
              FROM workers w
              JOIN days d ON d.day BETWEEN w.d_begin AND w.d_end) wd
     WHERE r_come < CASE WHEN weekend THEN p_weekend ELSE p_weekday END),
  recs AS (
    SELECT x.*, l.id_item, l.id_doc, l.i_id, l.f_qty,
           po.ops[1 + floor(random() * array_length(po.ops, 1))::int] AS o_id
      FROM (SELECT wd.w_id, wd.day, wd.weekend, wd.shift,
                   wd.hours / wd.k + CASE WHEN j <= wd.hours % wd.k THEN 1 ELSE 0 END AS hours,
                   wd.lo + floor(random() * (wd.hi - wd.lo + 1))::int AS line_n
              FROM worker_days wd CROSS JOIN generate_series(1, wd.k) j) x
      JOIN demo_line l ON l.n = x.line_n
      JOIN demo_product_ops po ON po.i_id = l.i_id),
  priced AS (
    SELECT r.*, o.vid, o.price,
           greatest(1, round(r.hours * least(120, greatest(2, 250 / o.price)) * (0.8 + 0.4 * random())))
             AS pieces,
           random() AS r_brak, random() AS r_prize, random() AS r_color, random() AS r_ok
      FROM recs r JOIN demo_op o ON o.id = r.o_id)
  SELECT w_id, i_id, o_id,
         round((price * CASE WHEN weekend THEN 2 ELSE 1 END
                      * CASE shift WHEN 3 THEN 1.2 WHEN 4 THEN 1.5 ELSE 1 END)::numeric, 4),
         kol, CASE WHEN r_brak < 0.1 THEN least(kol, 1 + floor(r_brak * 30)) ELSE 0 END,
         day, shift,
         CASE WHEN vid = 'Покраска' THEN CASE WHEN r_color < 0.5 THEN 7035 WHEN r_color < 0.8 THEN 9003 ELSE 1 END
              WHEN vid = 'Грунтовка' THEN 1 ELSE 0 END,
         hours,
         least(pg_temp.demo_now(), day + time '15:30' + r_ok * interval '40 hours'),
         CASE WHEN day >= accept_before THEN 'no' WHEN r_ok < 0.02 THEN 'да' ELSE 'ok' END,
         CASE WHEN r_prize < 0.7 THEN 0 WHEN r_prize < 0.85 THEN 10 WHEN r_prize < 0.9 THEN 20 END,
         id_doc, id_item
    FROM (SELECT p.*, CASE WHEN f_qty > 0 THEN least(pieces, f_qty) ELSE pieces END AS kol FROM priced p) q
   ORDER BY day, shift, w_id;
  GET DIAGNOSTICS added = ROW_COUNT;
  RETURN added;
END
$$;

-- Material rows for the accepted records in [d_from, d_to] that have none:
-- what the operation type uses, per piece, from the newest lot received by
-- the record's date. Lots grow to cover what was taken from them.
CREATE FUNCTION pg_temp.demo_materials(d_from date, d_to date) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  -- per piece: basis 'mass' times the product's mass, 'paint' times its paint
  -- quantity, 'piece' as is; color limits a paint to records of that colour
  CREATE TEMP TABLE demo_use (vid text, color int, s_code text, basis text, factor float8) ON COMMIT DROP;
  INSERT INTO demo_use VALUES
    ('Резка', NULL, '10.02', 'mass', 1.08), ('Рубка', NULL, '10.05', 'mass', 0.4),
    ('Штамповка', NULL, '10.07', 'mass', 1.05), ('Гибка', NULL, '60.01', 'piece', 0.002),
    ('Сверление', NULL, '60.02', 'piece', 0.01), ('Сварка', NULL, '30.01', 'mass', 0.02),
    ('Сварка', NULL, '30.02', 'mass', 0.01), ('Зачистка', NULL, '40.91', 'piece', 0.05),
    ('Грунтовка', NULL, '20.05', 'paint', 1), ('Покраска', 1, '20.05', 'paint', 1),
    ('Покраска', 7035, '20.01', 'paint', 1), ('Покраска', 9003, '20.02', 'paint', 1),
    ('Сборка', NULL, '50.01', 'piece', 4), ('Сборка', NULL, '50.02', 'piece', 4),
    ('Маркировка', NULL, '70.02', 'piece', 1), ('Упаковка', NULL, '70.01', 'piece', 0.03);

  INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use)
  SELECT s.id, g.id,
         greatest(0.001, round((s.kol_vo * u.factor * CASE u.basis WHEN 'mass' THEN coalesce(a.f_mass, 1)
                                                               WHEN 'paint' THEN coalesce(a.f_color_qty, 0.1)
                                                               ELSE 1 END)::numeric, 3)),
         lot.id
    FROM accounts_dep.smena s
    JOIN accounts_dep.oper o ON o.id = s.o_id
    JOIN accounts_dep.vid_oper v ON v.id = o.vid
    JOIN demo_use u ON u.vid = v.vid AND (u.color IS NULL OR u.color = s.color)
    JOIN cmn_gds_and_srv.gds g ON g.s_code = u.s_code AND g.id_izdel IS NULL
    LEFT JOIN cmn_gds_and_srv.gds_attr a ON a.id = s.i_id
    CROSS JOIN LATERAL (SELECT c.id FROM cmn_gds_and_srv.consignment c
                         WHERE c.id_gds = g.id AND c.d_date <= s.data
                         ORDER BY c.d_date DESC, c.id DESC LIMIT 1) lot
   WHERE s.data BETWEEN d_from AND d_to AND s.ok IN ('ok', 'да')
     AND NOT EXISTS (SELECT 1 FROM accounts_dep.smena_gds_use x WHERE x.id_smena = s.id)
   ORDER BY s.id, g.id;

  UPDATE cmn_gds_and_srv.consignment c
     SET f_qty = greatest(c.f_qty, round(used * 1.25 + 20))
    FROM (SELECT id_cons_use, sum(f_qty_use) AS used
            FROM accounts_dep.smena_gds_use GROUP BY id_cons_use) u
   WHERE u.id_cons_use = c.id;
END
$$;

-- Sets every day cell in [d_from, d_to] to the hours of the worker's records
-- of that shift and date (0 without records), adding the month rows missing.
CREATE FUNCTION pg_temp.demo_h_tabel(d_from date, d_to date) RETURNS void
LANGUAGE plpgsql AS
$$
DECLARE
  sums text;
  sets text;
BEGIN
  INSERT INTO accounts_dep.h_tabel (w_id, smena, month, year)
  SELECT DISTINCT s.w_id, s.smena, extract(month FROM s.data)::int, extract(year FROM s.data)::int
    FROM accounts_dep.smena s
   WHERE s.data BETWEEN d_from AND d_to AND s.w_id IS NOT NULL AND s.smena IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM accounts_dep.h_tabel h
                      WHERE h.w_id = s.w_id AND h.smena = s.smena
                        AND h.month = extract(month FROM s.data) AND h.year = extract(year FROM s.data));

  SELECT string_agg(format('coalesce(sum(time) FILTER (WHERE extract(day FROM data) = %s), 0) AS d%s', d, d), ', '),
         string_agg(format('d%s = CASE WHEN make_date(h.year, h.month, 1) + %s BETWEEN $1 AND $2 '
                           'THEN coalesce(s.d%s, 0) ELSE h.d%s END', d, d - 1, d, d), ', ')
    INTO sums, sets
    FROM generate_series(1, 31) d;
  EXECUTE format(
    'UPDATE accounts_dep.h_tabel h SET %s
       FROM accounts_dep.h_tabel k
       LEFT JOIN (SELECT w_id, smena, extract(month FROM data)::int AS month,
                         extract(year FROM data)::int AS year, %s
                    FROM accounts_dep.smena WHERE data BETWEEN $1 AND $2
                   GROUP BY 1, 2, 3, 4) s USING (w_id, smena, month, year)
      WHERE k.id = h.id
        AND make_date(h.year, h.month, 1) <= $2
        AND make_date(h.year, h.month, 1) + interval ''1 month'' > $1', sets, sums)
    USING d_from, d_to;
END
$$;
