/*
 * Counts what still uses an operation type or an operation and turns those counts into refusal
 * messages with Russian case endings; a zero count gives no message, so the caller may go on to
 * ask.
 */
#include "DeleteRefusal.h"

#include "db/Query.h"

namespace delete_refusal {

namespace {

QString records(int count)
{
    return counted(count, QStringLiteral("записи"), QStringLiteral("записях")) +
           QStringLiteral(" журнала");
}

} // namespace

OperationTypeUse operationTypeUse(db::Connection& connection, int typeId)
{
    // One statement returns both counts; records joins smena to oper by vid, so it can be above
    // zero only when operations is.
    db::Query query(connection,
                    QStringLiteral("select (select count(*) from accounts_dep.oper where "
                                   "vid=:id)::integer as operations, (select count(*) from "
                                   "accounts_dep.smena join accounts_dep.oper on "
                                   "oper.id=smena.o_id where oper.vid=:id)::integer as records"));
    query.setParam(QStringLiteral("id"), typeId);
    query.open();
    return {query.integer(QStringLiteral("operations")), query.integer(QStringLiteral("records"))};
}

int operationRecords(db::Connection& connection, int operationId)
{
    db::Query query(connection, QStringLiteral("select count(*)::integer as cnt from "
                                               "accounts_dep.smena where o_id=:id"));
    query.setParam(QStringLiteral("id"), operationId);
    query.open();
    return query.integer(QStringLiteral("cnt"));
}

std::optional<QString> forOperationType(const QString& name, const OperationTypeUse& use)
{
    if (use.operations <= 0)
        return std::nullopt;
    QString where =
        counted(use.operations, QStringLiteral("операции"), QStringLiteral("операциях"));
    // Example: 3 operations and 21 records give "3 операциях и 21 записи журнала".
    if (use.records > 0)
        where += QStringLiteral(" и ") + records(use.records);
    return QStringLiteral("Вид операции «%1» используется в %2.\nУдалить его нельзя.")
        .arg(name.trimmed(), where);
}

std::optional<QString> forOperation(int recordCount)
{
    if (recordCount <= 0)
        return std::nullopt;
    return QStringLiteral("Операция используется в %1.\nУдалить её нельзя.")
        .arg(records(recordCount));
}

QString counted(int count, const QString& one, const QString& many)
{
    // Singular for counts ending in 1 but not in 11: 1, 21 and 101 take one, while 11, 111 and 5
    // take many.
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return QStringLiteral("%1 %2").arg(count).arg(singular ? one : many);
}

} // namespace delete_refusal
