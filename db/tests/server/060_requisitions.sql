-- Requisitions and their lines in the record editor.

SELECT pg_temp.expect((SELECT string_agg(format('%s %s', id, s_caption), '; ')
                         FROM (select id, s_caption from accounts_dep.v_mnf_requisition) q) =
                      '3 Заявка № 17/24 от 07.03.2024; 1 Заявка № 15/24 от 01.03.2024',
                      'open requisitions, newest first');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s|%s|%s|%s', id, id_doc, id_gds, s_caption, f_qty, s_gds_mc), '; ')
                         FROM (select id, id_doc, s_caption, id_gds, f_qty, s_gds_mc from accounts_dep.v_mnf_requisition_item) q) =
                      '1 1 10|1. Короб переходной КП-120 — 10 шт|10|1; '
                      '2 1 11|2. Лоток перфорированный ЛП-200|0|2; '
                      '4 2 10|1. Короб переходной КП-120 — 5 шт|5|1',
                      'requisition lines of products, with the product id as text');
SELECT pg_temp.expect(format_type(atttypid, atttypmod) = 'character varying(254)', 's_gds_mc is text(254)')
  FROM pg_attribute WHERE attrelid = 'accounts_dep.v_mnf_requisition_item'::regclass AND attname = 's_gds_mc';

-- View mode reads a record's requisition and line, also of a closed requisition.
INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, data, smena, time, id_doc, id_doc_item)
VALUES (102, 1, :op_weld, 30, 2, '2024-03-06', 2, 4, 2, 4) RETURNING id AS rec_closed \gset
SELECT pg_temp.expect(
  (select format('Заявка № %s от %s', doc.s_number, to_char(doc.d_date, 'dd.mm.yyyy')) as s_caption from accounts_dep.smena smena inner join mnf_doc.doc doc on doc.id = smena.id_doc where smena.id = :rec_a)
    = 'Заявка № 15/24 от 01.03.2024'
  AND (select format('Заявка № %s от %s', doc.s_number, to_char(doc.d_date, 'dd.mm.yyyy')) as s_caption from accounts_dep.smena smena inner join mnf_doc.doc doc on doc.id = smena.id_doc where smena.id = :rec_closed)
    = 'Заявка № 16/24 от 05.03.2024',
  'view mode requisition caption');
SELECT pg_temp.expect(
  (SELECT format('%s|%s|%s|%s|%s|%s', id, s_caption, id_doc, id_gds, f_qty, s_gds_mc)
     FROM (select id::t_id, s_caption, 0::t_id as id_doc, 0::t_id as id_gds, 0::t_float as f_qty, 0::t_code as s_gds_mc from accounts_dep.get_doc_item_caption_by_smena(:rec_closed)) q)
    = '4|1. Короб переходной КП-120 — 5 шт|0|0|0|0',
  'view mode line caption');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.get_doc_item_caption_by_smena(-1)),
                      'no line for an unknown record');
