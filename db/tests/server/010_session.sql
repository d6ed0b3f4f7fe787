-- The session an application login gets.
SELECT pg_temp.expect(current_user IN ('sys', 'operator1'), 'connected as an application login');
SELECT pg_temp.expect('oper'::regclass = 'accounts_dep.oper'::regclass
                      AND 'IZDEL'::regclass = 'accounts_dep.izdel'::regclass
                      AND 'VID_OPER'::regclass = 'accounts_dep.vid_oper'::regclass,
                      'bare OPER, IZDEL, VID_OPER resolve to accounts_dep');
SELECT pg_temp.expect(upper('абвгдеёжзийклмнопрстуфхцчшщъыьэюя') = 'АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ',
                      'upper() knows Cyrillic');
SELECT pg_temp.expect(current_setting('DateStyle') = 'ISO, MDY', 'the server''s default date style');
SELECT pg_temp.expect(to_date('05.03.2024', 'DD.MM.YYYY') = '2024-03-05', 'to_date reads day first whatever the style');
SELECT pg_temp.expect(now()::t_date = current_date AND '7'::t_integer = 7 AND 0::t_id = 0
                      AND 0::t_float = 0 AND 0::t_code = '0', 'the domains exist');

-- iif with text, bare literal and mixed number arguments.
SELECT pg_temp.expect(iif(c, a, b) IS NOT DISTINCT FROM want, format('iif(%s, %s, %s)', c, a, b))
  FROM (VALUES (true, '1', '2', '1'), (false, '1', '2', '2'), (NULL, '1', '2', '2')) t(c, a, b, want);
SELECT pg_temp.expect(iif(1 = 0, 'Готовая продукция', 'Заготовки') = 'Заготовки', 'iif with bare literals');
SELECT pg_temp.expect(iif(true, 1, 2.5) = 1 AND iif(false, 1, 2.5) = 2.5, 'iif with mixed numbers');

-- Writes outside accounts_dep are refused.
SELECT pg_temp.refused(stmt) FROM (VALUES
  ('insert into cmn_contractor.person(id, s_code, s_caption) values (999, ''999'', ''x'')'),
  ('update cmn_contractor.person set s_caption = ''x'''),
  ('delete from hrms_movement.movement'),
  ('insert into hrms_staffpos.staffpos(s_caption) values (''x'')'),
  ('update mnf_doc.doc set b_closed = true'),
  ('delete from mnf_doc.doc_item'),
  ('update cmn_gds_and_srv.consignment set f_qty = 0'),
  ('delete from cmn_gds_and_srv.gds_attr'),
  ('insert into cmn_gds_and_srv.gds(s_code, s_caption, s_group_tmc) values (''1'', ''x'', ''x'')'),
  ('create table public.stray(x int)'),
  ('create table cmn_contractor.stray(x int)')) t(stmt);
