#pragma once

#include "TestDatabase.h"

// Besides the common fixture's operations 1 (КП-120, Резка, finished goods,
// norm 12.5) and 2 (ПС-40, Сварка, blanks, norm 20):
//   3: КП-120, Сварка, finished goods, own rate 7.25, two norms, lowest 9.87654;
//   4: ПС-40, Резка, blanks, no own rate and no norm (missing from the list);
//   5: product 3 'ЗК-7  ' (padded mark), Резка, blanks, own rate 3.5, norm 3.
// The list reads 5, 1, 3, 2 (by mark, type, kind).
inline void addOperationsFixture(testdb::Admin& admin)
{
    admin.exec("insert into accounts_dep.izdel(id, marka, nom, massa) values "
               "(3, 'ЗК-7  ', 'Заглушка', 1)");
    admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id, cena) values "
               "(3, 2, 0, 1, 7.25), (4, 1, 1, 2, null), (5, 1, 1, 3, 3.5)");
    admin.exec("insert into accounts_dep.norm(o_id, norma, price, prize) values "
               "(3, 20, 15.3333, 0), (3, 40, 9.87654, 5), (5, 1, 3, 0)");
    admin.exec("select setval(pg_get_serial_sequence('accounts_dep.oper', 'id'), 5)");
    admin.exec("select setval('accounts_dep.izdel_id_seq', 3)");
}
