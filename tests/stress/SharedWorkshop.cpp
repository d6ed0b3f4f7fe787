/*
 * Builds the shared working set from the database in three read-only queries. It reads the
 * employees whose all-digit code is among the requested ones, up to four priced operations tied to
 * a requisition line, and up to three goods with a moderate lot balance. read throws
 * std::runtime_error if any of these lists, or the dates passed in, comes out empty.
 */
#include "SharedWorkshop.h"

#include "db/Query.h"

#include <stdexcept>

SharedWorkshop SharedWorkshop::read(db::Connection& connection, const QList<QDate>& dates,
                                    const QList<int>& codes)
{
    SharedWorkshop shop;
    shop.dates = dates;

    // Only employees with an all-digit s_code are read, and a requested code with no such person
    // is left out without notice. Ordering by id keeps the worker order the same over the same
    // data.
    db::Query people(connection, QStringLiteral("select id, s_code::integer as code from "
                                                "cmn_contractor.person where s_code ~ '^[0-9]+$' "
                                                "and b_employee order by id"));
    people.open();
    for (bool more = people.first(); more; more = people.next()) {
        if (codes.contains(people.integer(QStringLiteral("code"))))
            shop.workers.append(
                {people.integer(QStringLiteral("code")), people.integer(QStringLiteral("id"))});
    }

    // Operations of products that an open requisition asks for, with their price.
    db::Query operations(
        connection,
        QStringLiteral(
            "select o.i_id, o.id as o_id, min(n.price) as price, min(i.id_doc) as id_doc, "
            "min(i.id) as id_doc_item from accounts_dep.oper o "
            "join accounts_dep.norm n on n.o_id = o.id "
            "join accounts_dep.v_mnf_requisition_item i on i.s_gds_mc::integer = o.i_id "
            "join accounts_dep.v_mnf_requisition r on r.id = i.id_doc "
            "group by o.i_id, o.id order by o.id limit 4"));
    // Grouping by product and operation yields each operation once, so several norms or
    // requisition lines collapse to the lowest price, requisition id and line id. Ordering by o.id
    // with limit 4 picks the first four.
    operations.open();
    // The requisition and line ids are read as numbers and rounded to qlonglong.
    for (bool more = operations.first(); more; more = operations.next())
        shop.operations.append({operations.integer(QStringLiteral("i_id")),
                                operations.integer(QStringLiteral("o_id")),
                                operations.number(QStringLiteral("price")),
                                qRound64(operations.number(QStringLiteral("id_doc"))),
                                qRound64(operations.number(QStringLiteral("id_doc_item")))});

    // Goods with a few hundred to a few thousand left in their lots: enough to
    // last a run, little enough that the operators draw some lots dry.
    db::Query goods(connection,
                    QStringLiteral("select g.id from accounts_dep.v_cmn_gds_in g join "
                                   "cmn_gds_and_srv.consignment c on c.id_gds = g.id group by "
                                   "g.id having sum(accounts_dep.consignment_rest(c.id)) between "
                                   "300 and 5000 order by g.id limit 3"));
    goods.open();
    for (bool more = goods.first(); more; more = goods.next())
        shop.goods.append(goods.integer(QStringLiteral("id")));

    // Dates come from the caller unchecked, so an empty dates list fails here just as an empty
    // query result does.
    if (shop.dates.isEmpty() || shop.workers.isEmpty() || shop.operations.isEmpty() ||
        shop.goods.isEmpty())
        throw std::runtime_error(
            "the database holds no shared dates, workers, operations or goods");
    return shop;
}
