-- Brigade members and the division of a record's output among them.

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, ok, id_doc, id_doc_item)
VALUES (101, 1, :op_weld, 12.5, 9, 0, '2024-04-20', 1, 6, 'no', 1, 1) RETURNING id AS rec_brig \gset

-- Members as person ids, one of them entered twice.
INSERT INTO accounts_dep.person_temp (id_smena, id_person) VALUES (:rec_brig, 2), (:rec_brig, 2), (:rec_brig, 3);

-- The record's worker is no member, so the record passes to the first
-- member; a person entered twice counts once.
SELECT accounts_dep.divide_between_person(:rec_brig);
SELECT pg_temp.expect((SELECT string_agg(format('%s:%s:%s', w_id, kol_vo, time), ' ' ORDER BY w_id)
                         FROM accounts_dep.smena WHERE data = '2024-04-20') = '102:5:3 103:4:3',
                      'divided between two members');
SELECT pg_temp.expect((SELECT w_id FROM accounts_dep.smena WHERE id = :rec_brig) = 102,
                      'the record passes to the first member');

-- A table of divisions: record (worker, quantity, rejects, hours), members in
-- the order entered, and the resulting records as worker:quantity:rejects:hours.
-- Each record consumed 9 of a lot; the material must follow the quantity.
DO $$
DECLARE
  c      record;
  rid    integer;
  got    text;
  before text;
  op     integer := (SELECT o.id FROM accounts_dep.oper o JOIN accounts_dep.vid_oper v ON v.id = o.vid
                      WHERE v.vid = 'Сварка' AND o.i_id = 1);
BEGIN
  FOR c IN SELECT * FROM (VALUES
      ('2024-04-01'::date, 101, 10::float8, 1, 8, '{101,102,103}'::int[], '101:4:1:3 102:3:0:3 103:3:0:2'),
      ('2024-04-02', 101, 2.5, 0, 8, '{102,103}', '102:1.25:0:4 103:1.25:0:4'),
      ('2024-04-03', 101, 7, 0, 1, '{101,102,102}', '101:4:0:1 102:3:0:0'),
      ('2024-04-04', 101, 1, 0, 5, '{103,101,102}', '101:1:0:2 102:0:0:1 103:0:0:2'),
      ('2024-04-05', 101, 6, 2, 9, '{}', '101:6:2:9'),
      ('2024-04-06', 101, 3.3333, 0, 4, '{101,102,103}', '101:1.1111:0:2 102:1.1111:0:1 103:1.1111:0:1'),
      ('2024-04-07', 101, 5, 0, 8, '{101}', '101:5:0:8')
    ) v(day, w_id, kol, brak, hours, members, want)
  LOOP
    INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, ok, id_doc, id_doc_item)
    VALUES (c.w_id, 1, op, 12.5, c.kol, c.brak, c.day, 2, c.hours, 'no', 1, 1) RETURNING id INTO rid;
    PERFORM accounts_dep.h_tabel__post_day(c.w_id, 2, c.day);
    INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) VALUES (rid, 20, 9, 100);
    INSERT INTO accounts_dep.person_temp (id_smena, id_person)
    SELECT rid, p.id FROM unnest(c.members) WITH ORDINALITY m(code, ord)
      JOIN cmn_contractor.person p ON p.s_code = m.code::text ORDER BY m.ord;

    PERFORM accounts_dep.divide_between_person(rid);

    SELECT string_agg(format('%s:%s:%s:%s', w_id, kol_vo, brak, time), ' ' ORDER BY w_id) INTO got
      FROM accounts_dep.smena WHERE data = c.day;
    PERFORM pg_temp.expect(got = c.want, format('divide %s: got %s, want %s', c.day, got, c.want));
    PERFORM pg_temp.expect(abs((SELECT sum((kol_vo - brak) * cena) FROM accounts_dep.smena WHERE data = c.day)
                               - (c.kol - c.brak) * 12.5) < 1e-9, format('divide %s keeps the money', c.day));
    PERFORM pg_temp.expect(
      (SELECT abs(sum(u.f_qty_use) - 9) < 1e-9
              AND bool_and(abs(coalesce(u.f_qty_use, 0) - 9 * s.kol_vo / c.kol) <= 0.0001)
         FROM accounts_dep.smena s LEFT JOIN accounts_dep.smena_gds_use u ON u.id_smena = s.id
        WHERE s.data = c.day),
      format('divide %s shares the material by quantity', c.day));
    PERFORM pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.person_temp
                                        WHERE id_smena = rid AND id_smena_share IS NULL),
                           format('divide %s marks its members', c.day));

    SELECT string_agg(format('%s:%s:%s:%s:%s', s.id, w_id, kol_vo, time, u.f_qty_use), ' ' ORDER BY s.id, u.id) INTO before
      FROM accounts_dep.smena s LEFT JOIN accounts_dep.smena_gds_use u ON u.id_smena = s.id WHERE s.data = c.day;
    PERFORM accounts_dep.divide_between_person(rid);
    SELECT string_agg(format('%s:%s:%s:%s:%s', s.id, w_id, kol_vo, time, u.f_qty_use), ' ' ORDER BY s.id, u.id) INTO got
      FROM accounts_dep.smena s LEFT JOIN accounts_dep.smena_gds_use u ON u.id_smena = s.id WHERE s.data = c.day;
    PERFORM pg_temp.expect(got = before, format('divide %s a second time changes nothing', c.day));
  END LOOP;
END $$;
SELECT pg_temp.expect(pg_temp.h_tabel_mismatches('2024-04-01', '2024-04-30') = 0,
                      'the division keeps the timesheet in step');

-- An unknown record is no error; an accepted record is not divided.
SELECT accounts_dep.divide_between_person(-5);
INSERT INTO accounts_dep.person_temp (id_smena, id_person) VALUES (:rec_a, 2);
DO $$
BEGIN
  PERFORM accounts_dep.divide_between_person(id) FROM accounts_dep.smena WHERE ok = 'ok' AND id IN
    (SELECT id_smena FROM accounts_dep.person_temp);
  RAISE EXCEPTION 'check failed: an accepted record was divided';
EXCEPTION WHEN raise_exception THEN
  IF SQLERRM LIKE 'check failed%' THEN
    RAISE;
  END IF;
END $$;
