-- Material consumption of a record and accepting it.

PREPARE gds_use_cnt(int4) AS
select count(id) as id_cnt from accounts_dep.smena_gds_use sgu where sgu.id_smena = $1;
EXECUTE gds_use_cnt(:rec_a) \gset
SELECT pg_temp.expect(:id_cnt = 0, 'a new record has no materials');

-- The goods a record may consume and the product's consumption per piece.
SELECT pg_temp.expect((SELECT string_agg(format('%s %s|%s|%s', id, s_group_tmc, s_code, s_full_caption), '; ')
                         FROM accounts_dep.v_cmn_gds_in) =
                      '20 Металлопрокат|10.02|10.02 Лист стальной 2 мм, кг; '
                      '22 Сварочные материалы|30.01|30.01 Электроды АНО-21 3 мм, кг; '
                      '21 Лакокрасочные материалы|20.01|20.01 Эмаль RAL 7035, кг',
                      'v_cmn_gds_in offers the materials, not the products');
SELECT pg_temp.expect((SELECT f_mass = 0.75 AND f_color_qty = 0.12 FROM cmn_gds_and_srv.gds_attr WHERE id = 1),
                      'gds_attr of the product');

-- The dialog's lot list before anything is consumed.
PREPARE cons(int4, int4) AS select * from accounts_dep.show_cons_by_smena($1, $2);
CREATE TEMP TABLE j AS EXECUTE cons(:rec_a, 20);
SELECT pg_temp.expect((SELECT string_agg(format('%s|%s|%s', id, s_full_caption, f_cons_qty), '; ') FROM j) =
                      '100|пл. A-17, Склад металла, от 10.01.2024|100; 102|пл. A-19, Склад металла, от 01.02.2024|5',
                      'show_cons_by_smena: lots received by the record''s date, oldest first');
DROP TABLE j;

-- The dialog appends rows like these.
INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) VALUES
  (:rec_a, 20, 30, 100),
  (:rec_b, 20, 20.5, 100),
  (:rec_b, 20, 5, 102),
  (:rec_b, 21, 1.25, 103),
  (:rec_b, 22, 2, NULL);
EXECUTE gds_use_cnt(:rec_b) \gset
SELECT pg_temp.expect(:id_cnt = 4, 'the record''s material count');

-- Remainders: the lot less what every record took from it.
SELECT pg_temp.expect((SELECT coalesce(string_agg(format('%s:%s', id, f_cons_qty), ' '), '')
                         FROM accounts_dep.show_cons_by_smena(c.rec, c.gds)) = c.want,
                      format('show_cons_by_smena(%s, %s)', c.rec, c.gds))
  FROM (VALUES (:rec_a, 20, '100:49.5'),          -- A-19 used up, A-18 came later
               (0, 20, '100:49.5 101:50'),         -- no record: lots of any date
               (:rec_b, 21, '103:28.75'),
               (:rec_a, 22, ''),                   -- goods without lots
               (0, 10, '')) c(rec, gds, want);

-- The editor's material list.
PREPARE gds_list(int4) AS
select sgu.id as id ,vcgi.s_caption ,cons_use.s_full_caption as s_cons_use_hl ,sgu.f_qty_use from accounts_dep.smena_gds_use sgu inner join accounts_dep.v_cmn_gds_in vcgi on vcgi.id = sgu.id_gds_use left join accounts_dep.show_consignment(sgu.id_gds_use) cons_use on cons_use.id = sgu.id_cons_use where sgu.id_smena = $1;
CREATE TEMP TABLE j AS EXECUTE gds_list(:rec_b);
SELECT pg_temp.expect((SELECT string_agg(format('%s|%s|%s', s_caption, coalesce(s_cons_use_hl, '-'), f_qty_use), '; '
                                         ORDER BY id) FROM j) =
                      'Лист стальной 2 мм|пл. A-17, Склад металла, ост. 49,5|20.5; '
                      'Лист стальной 2 мм|пл. A-19, Склад металла, ост. 0|5; '
                      'Эмаль RAL 7035|пл. 7035-11, Склад ЛКМ, ост. 28,75|1.25; '
                      'Электроды АНО-21 3 мм|-|2',
                      'the material list shows goods, lot with its remainder, and quantity');
DROP TABLE j;

-- "Принять"
PREPARE accept(int4) AS select accounts_dep.smena__accept_row($1);
EXECUTE accept(:rec_a);
select accounts_dep.smena__accept_row(:rec_b::numeric);
SELECT pg_temp.expect((SELECT count(*) FROM accounts_dep.smena WHERE id IN (:rec_a, :rec_b) AND ok = 'ok') = 2,
                      'accepting sets the mark to ok');
