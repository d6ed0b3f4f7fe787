/*
 * Holds the SQL of the operation type list. Three writes run as parameter-bound commands on the
 * given connection, and two builders return count queries for the type dialog's duplicate check.
 */
#include "OperationTypeStore.h"

#include "db/Command.h"
#include "db/SqlQuote.h"

namespace operation_types {

void insert(db::Connection& connection, const QString& name)
{
    db::Command command(connection,
                        QStringLiteral("insert into accounts_dep.vid_oper(vid) values (:vid)"));
    command.setParam(QStringLiteral("vid"), name);
    command.execute();
}

bool rename(db::Connection& connection, int id, const QString& name)
{
    db::Command command(connection,
                        QStringLiteral("update accounts_dep.vid_oper set vid=:vid where id=:id"));
    command.setParam(QStringLiteral("vid"), name);
    command.setParam(QStringLiteral("id"), id);
    // The result of execute is taken as the number of rows changed. Zero means no row with that id
    // remained.
    return command.execute() > 0;
}

void remove(db::Connection& connection, int id)
{
    db::Command command(connection,
                        QStringLiteral("delete from accounts_dep.vid_oper where id=:id"));
    command.setParam(QStringLiteral("id"), id);
    command.execute();
}

QString duplicateOfNewSql(const QString& upperName)
{
    // The column is upper-cased to compare against the already upper-cased name, so "сборка" and
    // "Сборка" match.
    return QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)=") +
           db::quoteText(upperName);
}

QString duplicateOfChangedSql(const QString& upperName, int id)
{
    // The row being renamed must not count against itself; for example, id 7 appends " and id<>7".
    return duplicateOfNewSql(upperName) + QStringLiteral(" and id<>") + QString::number(id);
}

} // namespace operation_types
