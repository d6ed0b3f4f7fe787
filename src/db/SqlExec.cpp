#include "SqlExec.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "NamedParameters.h"

#include <QSqlError>

namespace db {

namespace {
// ODBC needs a type even for a null; an untyped null goes as null text.
QVariant bindable(const QVariant& value)
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return value;
}
} // namespace

QSqlQuery execute(Connection& connection, const QString& sql,
                  const QHash<QString, QVariant>& params)
{
    if (!connection.isOpen())
        throw DatabaseError(QStringLiteral("Нет подключения к БД"));
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    const PositionalSql positional = toPositional(sql);
    if (positional.names.isEmpty()) {
        if (!q.exec(sql))
            throw DatabaseError::fromSqlError(q.lastError());
        return q;
    }
    if (!q.prepare(positional.sql))
        throw DatabaseError::fromSqlError(q.lastError());
    for (const QString& name : positional.names) {
        const QString key = name.toLower();
        if (!params.contains(key))
            throw DatabaseError(QStringLiteral("Не задан параметр %1").arg(name));
        q.addBindValue(bindable(params.value(key)));
    }
    if (!q.exec())
        throw DatabaseError::fromSqlError(q.lastError());
    return q;
}

} // namespace db
