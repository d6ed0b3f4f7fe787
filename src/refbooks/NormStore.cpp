#include "NormStore.h"

#include "db/Command.h"
#include "db/Transaction.h"

namespace norm_store {

QString fieldName(Field field)
{
    switch (field) {
    case Field::Norma:
        return QStringLiteral("norma");
    case Field::Price:
        return QStringLiteral("price");
    case Field::Prize:
        return QStringLiteral("prize");
    }
    return {};
}

QString selectSql()
{
    return QStringLiteral("select id, o_id, norma, price, prize from accounts_dep.norm "
                          "where o_id=:o_id order by norma, id");
}

int insert(db::Connection& connection, int operationId, Field field, const QVariant& value)
{
    // A field left null is left out, so that the table's default applies to it.
    QString columns = QStringLiteral("o_id");
    QString values = QStringLiteral(":o_id");
    if (!value.isNull()) {
        columns += QStringLiteral(", ") + fieldName(field);
        values += QStringLiteral(", :value");
    }
    db::Command command(connection, QStringLiteral("insert into accounts_dep.norm(") + columns +
                                        QStringLiteral(") values (") + values + u')');
    command.setParam(QStringLiteral("o_id"), operationId);
    command.setParam(QStringLiteral("value"), value);
    return command.insertReturningKey(QStringLiteral("id")).toInt();
}

bool update(db::Connection& connection, int id, Field field, const QVariant& value)
{
    db::Command command(connection, QStringLiteral("update accounts_dep.norm set ") +
                                        fieldName(field) + QStringLiteral("=:value where id=:id"));
    command.setParam(QStringLiteral("value"), value);
    command.setParam(QStringLiteral("id"), id);
    return command.execute() > 0;
}

void removeUnlessLast(db::Connection& connection, int operationId, int id)
{
    // The operation's row is locked so that two deletions of its last two
    // rows run one after the other, and the second one counts what the first
    // left behind. The lock leaves the key alone: records being written for
    // the operation do not wait for it.
    db::Transaction transaction(connection);
    db::Command lock(
        connection,
        QStringLiteral("select id from accounts_dep.oper where id=:o_id for no key update"));
    lock.setParam(QStringLiteral("o_id"), operationId);
    lock.execute();
    db::Command command(connection,
                        QStringLiteral("delete from accounts_dep.norm where id=:id and o_id=:o_id "
                                       "and (select count(*) from accounts_dep.norm "
                                       "where o_id=:o_id) > 1"));
    command.setParam(QStringLiteral("id"), id);
    command.setParam(QStringLiteral("o_id"), operationId);
    command.execute();
    transaction.commit();
}

} // namespace norm_store
