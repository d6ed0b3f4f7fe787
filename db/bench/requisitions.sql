-- Brings the benchmark data to 5,000 requisitions with 50,000 lines in all:
-- the requisitions added are dated over the last two years, every tenth one
-- closed, their lines spread evenly and naming products. Adds nothing once
-- the requisitions are there. Plain SQL, so that a client can run it too.
DO $$
DECLARE
  docs_before int := (SELECT count(*) FROM mnf_doc.doc);
  lines_before int := (SELECT count(*) FROM mnf_doc.doc_item);
  new_docs int := greatest(5000 - docs_before, 0);
  new_lines int;
  last_id numeric := (SELECT coalesce(max(id), 0) FROM mnf_doc.doc);
  first_gds numeric := (SELECT min(id) FROM cmn_gds_and_srv.gds WHERE id_izdel IS NOT NULL);
  products int := (SELECT count(*) FROM cmn_gds_and_srv.gds WHERE id_izdel IS NOT NULL);
BEGIN
  IF new_docs = 0 THEN
    RETURN;
  END IF;
  new_lines := greatest(50000 - lines_before, new_docs);

  INSERT INTO mnf_doc.doc (s_number, d_date, b_closed)
  SELECT format('Б-%s/%s', n, to_char(current_date - (n * 730 / new_docs), 'YY')),
         current_date - (n * 730 / new_docs), n % 10 = 0
    FROM generate_series(1, new_docs) n
   ORDER BY n;

  INSERT INTO mnf_doc.doc_item (id_doc, n_line, id_gds, f_qty)
  SELECT d.id, k, first_gds + (d.rn * 7 + k * 11) % products,
         CASE WHEN (d.rn + k) % 5 = 0 THEN 0 ELSE 50 * (1 + (d.rn * 13 + k) % 40) END
    FROM (SELECT id, row_number() OVER (ORDER BY id)::int AS rn
            FROM mnf_doc.doc WHERE id > last_id) d
    CROSS JOIN generate_series(1, new_lines / new_docs + 1) k
   WHERE k <= new_lines / new_docs + CASE WHEN d.rn <= new_lines % new_docs THEN 1 ELSE 0 END
   ORDER BY d.id, k;
END $$;
ANALYZE mnf_doc.doc;
ANALYZE mnf_doc.doc_item;
