#include "Command.h"

#include "DatabaseError.h"
#include "SqlExec.h"

namespace db {

Command::Command(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_sql(sql)
{
}

void Command::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toLower(), value);
}

int Command::execute()
{
    QSqlQuery q = db::execute(m_connection, m_sql, m_params);
    return q.numRowsAffected();
}

QVariant Command::insertReturningKey(const QString& keyColumn)
{
    QSqlQuery q = db::execute(m_connection, m_sql + QStringLiteral(" returning ") + keyColumn,
                              m_params);
    if (!q.next())
        throw DatabaseError(QStringLiteral("Сервер не вернул ключ новой строки"));
    return q.value(0);
}

} // namespace db
