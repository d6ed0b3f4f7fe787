#pragma once

#include <QString>

namespace db {
class Connection;
}

// Writes of the operation type list, made at once on the shared connection.
namespace operation_types {

void insert(db::Connection& connection, const QString& name);
// False when the type is gone (another operator deleted it).
[[nodiscard]] bool rename(db::Connection& connection, int id, const QString& name);
void remove(db::Connection& connection, int id);

// The duplicate counts of the type dialog; `upperName` is quoted here.
QString duplicateOfNewSql(const QString& upperName);
QString duplicateOfChangedSql(const QString& upperName, int id);

} // namespace operation_types
