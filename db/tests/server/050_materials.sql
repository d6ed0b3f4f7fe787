-- The materials a record may consume, the lots and their remainders, and
-- accepting a record.

SELECT pg_temp.expect((SELECT string_agg(format('%s %s|%s|%s', id, s_group_tmc, s_code, s_full_caption), '; ')
                         FROM accounts_dep.v_cmn_gds_in) =
                      '20 Металлопрокат|10.02|10.02 Лист стальной 2 мм, кг; '
                      '22 Сварочные материалы|30.01|30.01 Электроды АНО-21 3 мм, кг; '
                      '21 Лакокрасочные материалы|20.01|20.01 Эмаль RAL 7035, кг',
                      'v_cmn_gds_in offers the materials, not the products');

SELECT pg_temp.expect((SELECT string_agg(format('%s|%s|%s', id, s_full_caption, f_cons_qty), '; ')
                         FROM accounts_dep.show_cons_by_smena(:rec_a, 20)) =
                      '100|пл. A-17, Склад металла, от 10.01.2024|100; 102|пл. A-19, Склад металла, от 01.02.2024|5',
                      'show_cons_by_smena: lots received by the record''s date, oldest first');

INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) VALUES
  (:rec_a, 20, 30, 100),
  (:rec_b, 20, 20.5, 100),
  (:rec_b, 20, 5, 102),
  (:rec_b, 21, 1.25, 103),
  (:rec_b, 22, 2, NULL);

-- Remainders: the lot less what every record took from it.
SELECT pg_temp.expect((SELECT coalesce(string_agg(format('%s:%s', id, f_cons_qty), ' '), '')
                         FROM accounts_dep.show_cons_by_smena(c.rec, c.gds)) = c.want,
                      format('show_cons_by_smena(%s, %s)', c.rec, c.gds))
  FROM (VALUES (:rec_a, 20, '100:49.5'),          -- A-19 used up, A-18 came later
               (0, 20, '100:49.5 101:50'),         -- no record: lots of any date
               (:rec_b, 21, '103:28.75'),
               (:rec_a, 22, ''),                   -- goods without lots
               (0, 10, '')) c(rec, gds, want);
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.show_cons_by_smena(:rec_a::numeric, 20::numeric)) = 1,
                      'show_cons_by_smena takes numeric ids');

-- show_consignment: every lot, used up or not, with its remainder in the
-- decimal comma.
SELECT pg_temp.expect((SELECT coalesce(string_agg(format('%s|%s', id, s_full_caption), '; '), '')
                         FROM accounts_dep.show_consignment(c.gds)) = c.want,
                      format('show_consignment(%s)', c.gds))
  FROM (VALUES (20, '100|пл. A-17, Склад металла, ост. 49,5; 102|пл. A-19, Склад металла, ост. 0; '
                    '101|пл. A-18, Склад металла, ост. 50'),
               (21, '103|пл. 7035-11, Склад ЛКМ, ост. 28,75'),
               (22, '')) c(gds, want);

-- smena__accept_row takes an integer or a numeric id.
SELECT accounts_dep.smena__accept_row(:rec_a);
SELECT accounts_dep.smena__accept_row(:rec_b::numeric);
SELECT accounts_dep.smena__accept_row(-1);
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.smena WHERE id IN (:rec_a, :rec_b) AND ok = 'ok') = 2
                      AND (SELECT count(*) FROM accounts_dep.smena WHERE ok = 'ok') = 2,
                      'accepting sets the mark of that record only');
