#include "SqlExec.h"

#include "Connection.h"
#include "ConnectionLoss.h"
#include "DatabaseError.h"
#include "NamedParameters.h"

namespace db {

namespace {
const QString unitLostText = QStringLiteral("Связь с сервером прервалась во время действия");
} // namespace

StatementResult execute(Connection& connection, const QString& sql,
                        const QHash<QString, QVariant>& params, Rows rows, Access access,
                        Preparation preparation)
{
    const PositionalSql positional = toPositional(sql);
    QList<QVariant> values;
    values.reserve(positional.names.size());
    for (const QString& name : positional.names) {
        const QString key = name.toLower();
        if (!params.contains(key))
            throw DatabaseError(
                QStringLiteral("Запросу не хватает значения. Сообщите администратору."), {},
                QStringLiteral("Не задан параметр %1").arg(name));
        values.append(params.value(key));
    }
    const QString& text = positional.names.isEmpty() ? sql : positional.sql;

    connection.restoreIfBroken();
    // The rest of a unit of work the server has already rolled back must not
    // run on the new session as statements of their own.
    if (connection.isUnitLost())
        throw ConnectionRestored(unitLostText);
    for (int attempt = 1;; ++attempt) {
        try {
            return runStatement(connection, text, values, rows, preparation);
        } catch (const DatabaseError& e) {
            if (!isConnectionLoss(e.sqlState(), e.message()))
                throw;
            const bool inUnit = connection.inTransaction();
            // A unit's writes the server has rolled back; a write of its own
            // it may have kept, whether or not a server answers now.
            if (access == Access::Write && !inUnit) {
                try {
                    connection.restore();
                } catch (const ConnectionUnavailable&) {
                }
                throw OutcomeUnknown(e.message(), e.sqlState());
            }
            connection.restore();
            if (inUnit || attempt > 1)
                throw ConnectionRestored(e.message(), e.sqlState());
        }
    }
}

} // namespace db
