-- The demo data after seed.sql and refresh.sql; run as vesna_admin after
-- server/000_expect.sql.
SELECT pg_temp.expect(pg_temp.h_tabel_mismatches(current_date - 120, current_date) = 0,
                      'the timesheet agrees with the records');
SELECT pg_temp.expect(EXISTS (SELECT 1 FROM accounts_dep.smena WHERE data = current_date),
                      'today has records');
SELECT pg_temp.expect((SELECT count(*) FROM cmn_contractor.person WHERE b_employee) BETWEEN 55 AND 65
                      AND EXISTS (SELECT 1 FROM cmn_contractor.person WHERE NOT b_employee)
                      AND NOT EXISTS (SELECT 1 FROM cmn_contractor.person WHERE s_code !~ '^[0-9]+$'),
                      'about 60 workers and some outsiders, all with digit codes');
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.izdel) = 40
                      AND (SELECT count(*) FROM accounts_dep.vid_oper) = 12
                      AND (SELECT count(*) FROM accounts_dep.oper) = 150
                      AND (SELECT count(*) FROM mnf_doc.doc) = 30
                      AND NOT EXISTS (SELECT 1 FROM accounts_dep.oper o
                                       WHERE (SELECT count(*) FROM accounts_dep.norm n WHERE n.o_id = o.id) NOT BETWEEN 1 AND 3),
                      'products, types, operations with one to three norms, requisitions');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.smena s
                                   WHERE NOT EXISTS (SELECT 1 FROM cmn_contractor.person p WHERE p.s_code::int = s.w_id)
                                      OR NOT EXISTS (SELECT 1 FROM accounts_dep.oper o WHERE o.id = s.o_id AND o.i_id = s.i_id)
                                      OR s.time NOT BETWEEN 1 AND 12 OR s.brak > s.kol_vo OR s.smena NOT BETWEEN 1 AND 4),
                      'every record has its worker and operation and sensible numbers');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.smena s JOIN mnf_doc.doc_item i ON i.id = s.id_doc_item
                                   WHERE i.f_qty > 0 AND s.kol_vo > i.f_qty),
                      'no record exceeds its requisition line');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM accounts_dep.smena s WHERE s.ok IN ('ok', 'да')
                                     AND NOT EXISTS (SELECT 1 FROM accounts_dep.smena_gds_use u WHERE u.id_smena = s.id))
                      AND NOT EXISTS (SELECT 1 FROM accounts_dep.smena WHERE ok = 'no' AND data < current_date - 5)
                      AND EXISTS (SELECT 1 FROM accounts_dep.smena WHERE ok = 'да'),
                      'old records accepted with their materials, recent ones not');
SELECT pg_temp.expect(NOT EXISTS (SELECT 1 FROM cmn_gds_and_srv.consignment c
                                   WHERE accounts_dep.consignment_rest(c.id) < 0),
                      'no lot is overdrawn');
SELECT pg_temp.expect(EXISTS (SELECT 1 FROM accounts_dep.v_mnf_requisition r
                                JOIN accounts_dep.v_mnf_requisition_item i ON i.id_doc = r.id
                                JOIN accounts_dep.oper o ON o.i_id = i.s_gds_mc::int
                                JOIN accounts_dep.norm n ON n.o_id = o.id
                                JOIN cmn_gds_and_srv.gds_attr a ON a.id = o.i_id)
                      AND NOT EXISTS (SELECT 1 FROM accounts_dep.v_cmn_gds_in g
                                       WHERE NOT EXISTS (SELECT 1 FROM accounts_dep.show_cons_by_smena(0, g.id)))
                      AND EXISTS (SELECT 1 FROM accounts_dep.v_cmn_gds_in g WHERE g.s_caption LIKE '%ral%'),
                      'a new record finds operations for its line, a lot with a remainder for every material, paint named in small letters');
