#pragma once

#include "OdbcResultReader.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

struct StatementResult {
    QStringList fields;                // empty for a statement without rows
    std::vector<QList<QVariant>> rows; // the whole result
    qint64 rowsAffected = -1;
};

enum class Rows { Read, Ignore };

// EachRun sends the statement's text every time. Once keeps it prepared on
// the connection (see PreparedStatements): for the statements that run over
// and over, the server parses and plans them once per session.
enum class Preparation { EachRun, Once };

// Runs one statement with '?' parameters on the connection's ODBC handle, in
// one exchange with the server, and reads its whole result unless told to
// ignore it. The connection and its transactions stay Qt's. Throws
// DatabaseError with the server's text.
StatementResult runStatement(Connection& connection, const QString& sql,
                             const QList<QVariant>& parameters, Rows rows = Rows::Read,
                             Preparation preparation = Preparation::EachRun);

class DatabaseError;

// After a call Qt made on the connection failed (beginning or ending a
// transaction): the driver's messages still attached to the connection's
// handle, with their SQLSTATE, or `fallback` when it holds none.
DatabaseError connectionDiagnostics(Connection& connection, const DatabaseError& fallback);

} // namespace db
