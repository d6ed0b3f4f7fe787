#pragma once

#include "TestDatabase.h"

// Besides the common fixture (workers 101-104 with person ids 1-4, products
// 1 КП-120 and 2 ПС-40, operations 1 and 2):
//   operation 3: КП-120, Сварка, finished goods, norm 10;
//   goods 10 and 11 are the products, 20 sheet steel, 21 paint "Эмаль ral 7035";
//   product 1 weighs 0,75 per piece and takes 0,05 of paint;
//   requisition 1 "101/24" with line 100 (КП-120, 10 pieces) and line 101
//   (ПС-40, no limit); requisition 2 "102/24" is closed (no longer offered),
//   line 200 (КП-120); requisition 3 "103/24" has no lines;
//   lot 30 of sheet steel holds 7,5, lot 31 of paint 2.
inline void addEditorFixture(testdb::Admin& admin)
{
    admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (3, 2, 0, 1)");
    admin.exec("insert into accounts_dep.norm(o_id, norma, price, prize) values (3, 10, 10, 0)");
    admin.exec("insert into cmn_gds_and_srv.gds(id, s_code, s_caption, s_group_tmc, s_unit, "
               "id_izdel) values (10, '40.001', 'Кронштейн КП-120', 'Готовая продукция', 'шт', 1),"
               "(11, '40.002', 'Панель ПС-40', 'Готовая продукция', 'шт', 2),"
               "(20, '10.01', 'Лист стальной', 'Металлопрокат', 'кг', null),"
               "(21, '20.01', 'Эмаль ral 7035', 'ЛКМ', 'кг', null)");
    admin.exec("insert into cmn_gds_and_srv.gds_attr(id, f_mass, f_color_qty, f_min_qty) values "
               "(1, 0.75, 0.05, 10)");
    admin.exec("insert into mnf_doc.doc(id, s_number, d_date, b_closed) values "
               "(1, '101/24', '2024-03-01', false), (2, '102/24', '2024-02-01', true),"
               "(3, '103/24', '2024-03-02', false)");
    admin.exec("insert into mnf_doc.doc_item(id, id_doc, n_line, id_gds, f_qty) values "
               "(100, 1, 1, 10, 10), (101, 1, 2, 11, 0), (200, 2, 1, 10, 0)");
    admin.exec("insert into cmn_gds_and_srv.consignment(id, id_gds, s_heat_no, s_store, f_qty, "
               "d_date) values (30, 20, '4711', 'Склад металла', 7.5, '2024-01-10'),"
               "(31, 21, '88', 'Склад ЛКМ', 2, '2024-01-10')");
}
