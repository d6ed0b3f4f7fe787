#pragma once

#include "Connection.h"
#include "DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace db {

// Qt's handle of the connection, for the layer's own use only.
inline QSqlDatabase sqlDatabase(const Connection& connection)
{
    return QSqlDatabase::database(connection.name(), false);
}

// The server's words when Qt's driver reports a failure.
inline QString serverTextOf(const QSqlError& error, const QString& context = {})
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = context.isEmpty() ? QStringLiteral("Ошибка базы данных") : context;
    return text;
}

inline DatabaseError databaseErrorFrom(const QSqlError& error, const QString& context = {})
{
    return DatabaseError(serverTextOf(error, context));
}

} // namespace db
