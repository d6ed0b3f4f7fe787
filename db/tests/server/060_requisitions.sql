-- Requisitions and their lines as the views offer them, and a record's line.

SELECT pg_temp.expect((SELECT string_agg(format('%s %s', id, s_caption), '; ') FROM accounts_dep.v_mnf_requisition) =
                      '3 Заявка № 17/24 от 07.03.2024; 1 Заявка № 15/24 от 01.03.2024',
                      'open requisitions, newest first');
SELECT pg_temp.expect((SELECT string_agg(format('%s %s %s|%s|%s|%s', id, id_doc, id_gds, s_caption, f_qty, s_gds_mc), '; ')
                         FROM accounts_dep.v_mnf_requisition_item) =
                      '1 1 10|1. Короб переходной КП-120 — 10 шт|10|1; '
                      '2 1 11|2. Лоток перфорированный ЛП-200|0|2; '
                      '4 2 10|1. Короб переходной КП-120 — 5 шт|5|1',
                      'requisition lines of products, with the product id as text');
SELECT pg_temp.expect(format_type(atttypid, atttypmod) = 'character varying(254)', 's_gds_mc is text(254)')
  FROM pg_attribute WHERE attrelid = 'accounts_dep.v_mnf_requisition_item'::regclass AND attname = 's_gds_mc';

-- A record's line is found also when its requisition is closed.
INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, data, smena, time, id_doc, id_doc_item)
VALUES (102, 1, :op_weld, 30, 2, '2024-03-06', 2, 4, 2, 4) RETURNING id AS rec_closed \gset
SELECT pg_temp.expect((SELECT string_agg(format('%s|%s', id, s_caption), '; ')
                         FROM accounts_dep.get_doc_item_caption_by_smena(c.rec)) IS NOT DISTINCT FROM c.want,
                      format('get_doc_item_caption_by_smena(%s)', c.rec))
  FROM (VALUES (:rec_closed, '4|1. Короб переходной КП-120 — 5 шт'),
               (:rec_a, '1|1. Короб переходной КП-120 — 10 шт'),
               (-1, NULL)) c(rec, want);
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.get_doc_item_caption_by_smena(:rec_closed::numeric)) = 1,
                      'get_doc_item_caption_by_smena takes a numeric id');
