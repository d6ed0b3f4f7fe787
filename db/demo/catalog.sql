-- Session functions that fill the reference data of a demo workshop: staff,
-- products with their operations and norms, goods, lots and requisitions.
-- Included by seed.sql and the large generator; run as vesna_admin.
\ir today.sql

-- Empties every table the demo fills, keys restarted.
CREATE FUNCTION pg_temp.demo_clear() RETURNS void
LANGUAGE sql AS
$$
  TRUNCATE accounts_dep.smena, accounts_dep.smena_gds_use, accounts_dep.person_temp,
           accounts_dep.h_tabel, accounts_dep.norm, accounts_dep.oper, accounts_dep.vid_oper,
           accounts_dep.izdel, accounts_dep.ver,
           cmn_contractor.person, hrms_staffpos.staffpos, hrms_movement.movement,
           cmn_gds_and_srv.gds, cmn_gds_and_srv.consignment, cmn_gds_and_srv.gds_attr,
           mnf_doc.doc, mnf_doc.doc_item
    RESTART IDENTITY CASCADE;
$$;

-- n_workers employees with codes from 1001, n_outsiders non-employees from
-- 9001. Most workers hold one current position; every 25th has left, every
-- 40th never had one, every 8th changed position on the way.
CREATE FUNCTION pg_temp.demo_people(n_workers int, n_outsiders int) RETURNS void
LANGUAGE plpgsql AS
$$
DECLARE
  surnames text[] := '{Иванов,Смирнов,Кузнецов,Попов,Васильев,Петров,Соколов,Михайлов,Новиков,Фёдоров,'
    'Морозов,Волков,Алексеев,Лебедев,Семёнов,Егоров,Павлов,Козлов,Степанов,Николаев,Орлов,Андреев,'
    'Макаров,Никитин,Захаров,Зайцев,Соловьёв,Борисов,Яковлев,Григорьев,Романов,Воробьёв,Сергеев,'
    'Кузьмин,Фролов,Александров,Дмитриев,Королёв,Гусев,Киселёв,Ильин,Максимов,Поляков,Сорокин,'
    'Виноградов,Ковалёв,Белов,Медведев,Антонов,Тарасов,Жуков,Баранов,Филиппов,Комаров,Давыдов}';
  letters text[] := '{А,Б,В,Г,Д,Е,И,К,Л,М,Н,О,П,Р,С,Т,Ф,Ю,Я}';
BEGIN
  INSERT INTO hrms_staffpos.staffpos (s_caption)
  SELECT unnest('{Слесарь-сборщик,Электросварщик,Маляр,Оператор листогибочного пресса,'
                'Резчик металла,Штамповщик,Сверловщик,Упаковщик,Мастер участка,Кладовщик}'::text[]);

  INSERT INTO cmn_contractor.person (s_code, s_caption, s_full_name, b_employee, d_birth)
  SELECT code::text,
         surname || CASE WHEN female THEN 'а' ELSE '' END || ' ' || i1 || '.' || i2 || '.',
         surname || CASE WHEN female THEN 'а' ELSE '' END,
         n <= n_workers,
         date '1965-01-01' + (random() * 12000)::int
    FROM (SELECT n, CASE WHEN n <= n_workers THEN 1000 + n ELSE 9000 + n - n_workers END AS code,
                 surnames[1 + floor(random() * array_length(surnames, 1))::int] AS surname,
                 random() < 0.2 AS female,
                 letters[1 + floor(random() * array_length(letters, 1))::int] AS i1,
                 letters[1 + floor(random() * array_length(letters, 1))::int] AS i2
            FROM generate_series(1, n_workers + n_outsiders) n) p
   ORDER BY n;

  -- positions: welders, painters and so on in fixed proportions
  INSERT INTO hrms_movement.movement (id_employee, id_staffpos, d_begin, d_end, s_order_no)
  SELECT p.id, sp.id, hired, CASE WHEN n % 25 = 0 THEN pg_temp.demo_today() - 20 - n % 200 END,
         format('%s-к', 100 + n)
    FROM (SELECT p.id, row_number() OVER (ORDER BY p.id)::int AS n,
                 date '2012-01-01' + (random() * 3500)::int AS hired
            FROM cmn_contractor.person p WHERE p.b_employee) p
    JOIN hrms_staffpos.staffpos sp
      ON sp.id = (SELECT min(id) FROM hrms_staffpos.staffpos) + (p.n * 7) % 9
   WHERE p.n % 40 <> 0;
  INSERT INTO hrms_movement.movement (id_employee, id_staffpos, d_begin, d_end, s_order_no)
  SELECT m.id_employee, m.id_staffpos % 9 + (SELECT min(id) FROM hrms_staffpos.staffpos),
         m.d_begin - 700, m.d_begin - 1, m.s_order_no || 'п'
    FROM hrms_movement.movement m
   WHERE m.id_employee % 8 = 0;
END
$$;

-- Operation types, 40 products in eight families of five sizes, their goods
-- items and consumption norms, and 150 operations: a route of four operations
-- per product, every fourth product skipping the last one. Each operation has
-- one to three norms.
CREATE FUNCTION pg_temp.demo_products() RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  CREATE TEMP TABLE demo_vid (vid text PRIMARY KEY, price numeric) ON COMMIT DROP;
  INSERT INTO demo_vid VALUES
    ('Резка', 3.5), ('Рубка', 2.1), ('Штамповка', 1.2), ('Гибка', 2.8), ('Сверление', 1.6),
    ('Сварка', 9.5), ('Зачистка', 2.4), ('Грунтовка', 3.1), ('Покраска', 6.8), ('Сборка', 14),
    ('Маркировка', 0.6), ('Упаковка', 1.1);
  INSERT INTO accounts_dep.vid_oper (vid) SELECT vid FROM demo_vid ORDER BY vid;

  CREATE TEMP TABLE demo_family (prefix text, nom text, sizes text[], kg numeric, box numeric, route text[])
    ON COMMIT DROP;
  INSERT INTO demo_family VALUES
    ('КП', 'Короб переходной', '{100,120,150,200,300}', 1.8, 0.25, '{Резка,Гибка,Сварка,Покраска}'),
    ('ЛП', 'Лоток перфорированный', '{50.50,100.50,200.50,300.80,400.80}', 2.4, 0.1, '{Штамповка,Гибка,Покраска,Упаковка}'),
    ('ЛН', 'Лоток неперфорированный', '{50.50,100.50,200.80,300.80,500.100}', 2.9, 0.1, '{Резка,Гибка,Грунтовка,Маркировка}'),
    ('К', 'Кронштейн настенный', '{150,200,300,400,600}', 0.6, 0.05, '{Рубка,Сверление,Сварка,Покраска}'),
    ('СК', 'Стойка кабельная', '{400,600,800,1000,1200}', 1.1, 0.05, '{Рубка,Штамповка,Сварка,Зачистка}'),
    ('ШР', 'Шкаф распределительный', '{11,22,24,31,42}', 28, 1, '{Резка,Гибка,Сварка,Сборка}'),
    ('ЩРн', 'Щит распределительный навесной', '{12,18,24,36,48}', 6.5, 0.5, '{Резка,Сверление,Сборка,Покраска}'),
    ('КЛ', 'Крышка лотка', '{50,100,200,300,400}', 0.9, 0.1, '{Штамповка,Гибка,Покраска,Упаковка}');

  CREATE TEMP TABLE demo_product ON COMMIT DROP AS
  SELECT row_number() OVER (ORDER BY f.prefix, s.k) AS n, f.prefix || '-' || f.sizes[s.k] AS marka,
         f.nom || ' ' || f.sizes[s.k] AS nom, f.box, f.kg * (1 + 0.6 * (s.k - 1)) AS kg, s.k AS size_k,
         f.route
    FROM demo_family f CROSS JOIN generate_series(1, 5) s(k);

  INSERT INTO accounts_dep.izdel (marka, nom, massa)
  SELECT marka, nom, box FROM demo_product ORDER BY n;
  INSERT INTO cmn_gds_and_srv.gds (s_code, s_caption, s_group_tmc, s_unit, id_izdel)
  SELECT format('40.%s', lpad(p.n::text, 3, '0')), p.nom || ' ' || p.marka, 'Готовая продукция', 'шт', i.id
    FROM demo_product p JOIN accounts_dep.izdel i ON i.marka = p.marka ORDER BY p.n;
  INSERT INTO cmn_gds_and_srv.gds_attr (id, f_mass, f_color_qty, f_min_qty)
  SELECT i.id, round(p.kg, 3), round(p.kg * 0.03, 3), 10 * p.size_k
    FROM demo_product p JOIN accounts_dep.izdel i ON i.marka = p.marka;

  -- products 4, 8, ... have a three-step route: 30 * 4 + 10 * 3 = 150 operations
  INSERT INTO accounts_dep.oper (vid, naimen, i_id, cena)
  SELECT v.id, CASE WHEN r.k <= 2 THEN 1 ELSE 0 END, i.id,
         CASE WHEN p.n % 3 <> 0 THEN round(d.price * (1 + 0.25 * (p.size_k - 1)) * 0.9, 2) END
    FROM demo_product p
    JOIN accounts_dep.izdel i ON i.marka = p.marka
    CROSS JOIN generate_series(1, 4) r(k)
    JOIN demo_vid d ON d.vid = p.route[r.k]
    JOIN accounts_dep.vid_oper v ON v.vid = d.vid
   WHERE r.k <= CASE WHEN p.n % 4 = 0 THEN 3 ELSE 4 END
   ORDER BY p.n, r.k;

  -- norms: a base rate, and cheaper rates for larger norms
  INSERT INTO accounts_dep.norm (o_id, norma, price, prize)
  SELECT o.id, 50 * k, round((base * (1 - 0.05 * (k - 1)))::numeric, 2), CASE WHEN k = 1 THEN 0 ELSE 5 * (k - 1) END
    FROM (SELECT o.id, d.price * (1 + 0.25 * (p.size_k - 1)) * (0.9 + 0.2 * random()) AS base,
                 1 + (o.id % 5 = 0)::int + (o.id % 7 = 0)::int AS n_norms
            FROM accounts_dep.oper o
            JOIN accounts_dep.vid_oper v ON v.id = o.vid
            JOIN demo_vid d ON d.vid = v.vid
            JOIN accounts_dep.izdel i ON i.id = o.i_id
            JOIN demo_product p ON p.marka = i.marka) o
    CROSS JOIN generate_series(1, 3) k
   WHERE k <= o.n_norms
   ORDER BY o.id, k;
  -- operations entered by the client keep their entry rate
  UPDATE accounts_dep.oper o SET cena_new = n.price
    FROM accounts_dep.norm n
   WHERE n.o_id = o.id AND n.norma = 50 AND o.cena IS NULL;
END
$$;

-- Materials, and one lot of each per month from the month of d_first on
-- (sheet steel two lots, of different heats). Lot sizes are set again once
-- records have consumed from them (demo_materials).
CREATE FUNCTION pg_temp.demo_materials_catalog(d_first date) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  INSERT INTO cmn_gds_and_srv.gds (s_code, s_caption, s_group_tmc, s_unit) VALUES
    ('10.01', 'Лист стальной х/к 1,5 мм', 'Металлопрокат', 'кг'),
    ('10.02', 'Лист стальной х/к 2 мм', 'Металлопрокат', 'кг'),
    ('10.05', 'Полоса стальная 40х4', 'Металлопрокат', 'кг'),
    ('10.07', 'Лента оцинкованная 1 мм', 'Металлопрокат', 'кг'),
    ('20.01', 'Эмаль ПФ-115 RAL 7035', 'Лакокрасочные материалы', 'кг'),
    ('20.02', 'Эмаль ПФ-115 RAL 9003', 'Лакокрасочные материалы', 'кг'),
    ('20.03', 'Эмаль МЛ-12 ral 3020', 'Лакокрасочные материалы', 'кг'),
    ('20.05', 'Грунт ГФ-021', 'Лакокрасочные материалы', 'кг'),
    ('30.01', 'Электроды АНО-21 3 мм', 'Сварочные материалы', 'кг'),
    ('30.02', 'Проволока сварочная Св-08Г2С 1,2 мм', 'Сварочные материалы', 'кг'),
    ('40.91', 'Круг зачистной 125х6', 'Абразивы', 'шт'),
    ('50.01', 'Болт М8х20 оцинк.', 'Метизы', 'шт'),
    ('50.02', 'Гайка М8 оцинк.', 'Метизы', 'шт'),
    ('60.01', 'Масло индустриальное И-20А', 'ГСМ', 'л'),
    ('60.02', 'СОЖ эмульсионная', 'ГСМ', 'л'),
    ('70.01', 'Плёнка стрейч 20 мкм', 'Упаковка', 'кг'),
    ('70.02', 'Этикетка самоклеящаяся 58х40', 'Упаковка', 'шт');

  INSERT INTO cmn_gds_and_srv.consignment (id_gds, s_heat_no, s_store, f_qty, d_date)
  SELECT g.id,
         CASE WHEN g.s_group_tmc = 'Металлопрокат' THEN 'пл. ' ELSE 'п. ' END
           || (1000 + (random() * 8999)::int)::text || '-' || to_char(m, 'YY'),
         CASE g.s_group_tmc
           WHEN 'Металлопрокат' THEN 'Склад металла №1'
           WHEN 'Лакокрасочные материалы' THEN 'Склад ЛКМ'
           WHEN 'Сварочные материалы' THEN 'Склад сварочных материалов'
           ELSE 'Центральный склад' END,
         100, least(pg_temp.demo_today(), m::date + (random() * 4)::int)
    FROM cmn_gds_and_srv.gds g
    CROSS JOIN generate_series(date_trunc('month', d_first), pg_temp.demo_today(), interval '1 month') m
    CROSS JOIN generate_series(1, 2) k
   WHERE g.id_izdel IS NULL AND (k = 1 OR g.s_code = '10.02')
   ORDER BY m, g.id, k;
END
$$;

-- n_docs requisitions dated evenly from d_first to today, the oldest tenth
-- closed; two to six product lines each, a fifth of them without a quantity
-- limit, and now and then a line for a material.
CREATE FUNCTION pg_temp.demo_requisitions(d_first date, n_docs int) RETURNS void
LANGUAGE plpgsql AS
$$
BEGIN
  INSERT INTO mnf_doc.doc (s_number, d_date, b_closed, s_note)
  SELECT format('%s/%s', 100 + n, to_char(d, 'YY')), d, n <= n_docs / 10,
         CASE WHEN n % 5 = 0 THEN 'срочная' END
    FROM (SELECT n, d_first + ((pg_temp.demo_today() - d_first) * (n - 1) / greatest(n_docs - 1, 1)) AS d
            FROM generate_series(1, n_docs) n) x
   ORDER BY n;

  INSERT INTO mnf_doc.doc_item (id_doc, n_line, id_gds, f_qty)
  SELECT l.id_doc, row_number() OVER (PARTITION BY l.id_doc ORDER BY l.k), l.id_gds,
         CASE WHEN l.material THEN 40 WHEN random() < 0.2 THEN 0
              ELSE 50 * (1 + floor(random() * 40)) END
    FROM (SELECT d.id AS id_doc, k, k = 7 AS material,
                 CASE WHEN k = 7
                      THEN (SELECT min(id) FROM cmn_gds_and_srv.gds WHERE id_izdel IS NULL)
                      ELSE (SELECT min(id) FROM cmn_gds_and_srv.gds WHERE id_izdel IS NOT NULL)
                           + (d.id * 7 + k * 11) % 40 END AS id_gds
            FROM mnf_doc.doc d
            CROSS JOIN generate_series(1, 7) k
           WHERE k <= 2 + d.id % 5 OR (k = 7 AND d.id % 6 = 0)) l
   ORDER BY l.id_doc, l.k;
END
$$;
