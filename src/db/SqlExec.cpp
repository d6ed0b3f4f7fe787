#include "SqlExec.h"

#include "DatabaseError.h"
#include "NamedParameters.h"

namespace db {

StatementResult execute(Connection& connection, const QString& sql,
                        const QHash<QString, QVariant>& params, Rows rows)
{
    const PositionalSql positional = toPositional(sql);
    QList<QVariant> values;
    values.reserve(positional.names.size());
    for (const QString& name : positional.names) {
        const QString key = name.toLower();
        if (!params.contains(key))
            throw DatabaseError(QStringLiteral("Не задан параметр %1").arg(name));
        values.append(params.value(key));
    }
    return runStatement(connection, positional.names.isEmpty() ? sql : positional.sql, values,
                        rows);
}

} // namespace db
