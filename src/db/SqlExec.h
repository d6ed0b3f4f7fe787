#pragma once

#include "OdbcStatement.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

// Whether a statement may run again after the connection broke under it: a
// read may, a statement that may have written may not.
enum class Access { Read, Write };

// Runs a statement with named parameters (names in lower case) and returns
// its whole result. Throws DatabaseError.
//
// A broken connection is opened again first. When the connection breaks
// under the statement it is opened again at once; a read outside a unit of
// work then runs once more, anything else throws ConnectionRestored: a write
// outside a unit throws OutcomeUnknown, as the server may have kept it.
// ConnectionUnavailable when the server cannot be reached.
StatementResult execute(Connection& connection, const QString& sql,
                        const QHash<QString, QVariant>& params, Rows rows = Rows::Read,
                        Access access = Access::Write,
                        Preparation preparation = Preparation::EachRun);

} // namespace db
