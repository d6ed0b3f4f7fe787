#pragma once

#include "OdbcStatement.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

// Runs a statement with named parameters (names in lower case) and returns
// its whole result. Throws DatabaseError.
StatementResult execute(Connection& connection, const QString& sql,
                        const QHash<QString, QVariant>& params, Rows rows = Rows::Read);

} // namespace db
