#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

// Runs a statement with named parameters (names in lower case) and returns the
// executed query positioned before its first row. Throws DatabaseError.
QSqlQuery execute(Connection& connection, const QString& sql,
                  const QHash<QString, QVariant>& params);

} // namespace db
