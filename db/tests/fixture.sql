-- Enterprise data and products for the client SQL checks; loaded as
-- vesna_admin into a freshly built vesna_dev.

INSERT INTO hrms_staffpos.staffpos (id, s_caption) VALUES
  (1, 'Сварщик'), (2, 'Слесарь-сборщик'), (3, 'Маляр');

INSERT INTO cmn_contractor.person (id, s_code, s_caption, b_employee) VALUES
  (1, '101', 'Иванов И.И.', true),
  (2, '102', 'Петров П.П.', true),
  (3, '103', 'Сидоров С.С.', true),       -- no movement at all
  (4, '104', 'Кузнецова А.В.', true),     -- left in 2020
  (5, '105', 'Орлов О.О.', true),         -- two current positions
  (6, '900', 'ООО «Металлснаб»', false);

INSERT INTO hrms_movement.movement (id, id_employee, id_staffpos, d_begin, d_end) VALUES
  (1, 1, 1, '2019-02-01', NULL),
  (2, 2, 3, '2018-01-01', '2019-12-31'),  -- an old position of a current worker
  (3, 2, 2, '2020-01-01', NULL),
  (4, 4, 3, '2019-01-01', '2020-12-31'),
  (5, 5, 1, '2021-01-01', NULL),
  (6, 5, 3, '2021-06-01', NULL);

INSERT INTO accounts_dep.izdel (id, marka, nom, massa) VALUES
  (1, 'КП-120', 'Короб переходной 120', 0.123456789),
  (2, 'ЛП-200', 'Лоток перфорированный 200', 0.1);
SELECT setval('accounts_dep.izdel_id_seq', 2);

INSERT INTO cmn_gds_and_srv.gds (id, s_code, s_caption, s_group_tmc, s_unit, id_izdel) VALUES
  (10, '40.01', 'Короб переходной КП-120', 'Готовая продукция', 'шт', 1),
  (11, '40.02', 'Лоток перфорированный ЛП-200', 'Готовая продукция', 'шт', 2),
  (20, '10.02', 'Лист стальной 2 мм', 'Металлопрокат', 'кг', NULL),
  (21, '20.01', 'Эмаль RAL 7035', 'Лакокрасочные материалы', 'кг', NULL),
  (22, '30.01', 'Электроды АНО-21 3 мм', 'Сварочные материалы', 'кг', NULL);

INSERT INTO cmn_gds_and_srv.gds_attr (id, f_mass, f_color_qty, f_min_qty) VALUES
  (1, 0.75, 0.12, 10), (2, 1.5, 0.2, 5);

INSERT INTO cmn_gds_and_srv.consignment (id, id_gds, s_heat_no, s_store, f_qty, d_date) VALUES
  (100, 20, 'A-17', 'Склад металла', 100, '2024-01-10'),
  (101, 20, 'A-18', 'Склад металла', 50, '2024-06-01'),
  (102, 20, 'A-19', 'Склад металла', 5, '2024-02-01'),
  (103, 21, '7035-11', 'Склад ЛКМ', 30, '2024-01-15');

INSERT INTO mnf_doc.doc (id, s_number, d_date, b_closed) VALUES
  (1, '15/24', '2024-03-01', false),
  (2, '16/24', '2024-03-05', true),
  (3, '17/24', '2024-03-07', false);    -- no lines yet

INSERT INTO mnf_doc.doc_item (id, id_doc, n_line, id_gds, f_qty) VALUES
  (1, 1, 1, 10, 10),
  (2, 1, 2, 11, 0),
  (3, 1, 3, 20, 40),                    -- a material line: no product
  (4, 2, 1, 10, 5);
