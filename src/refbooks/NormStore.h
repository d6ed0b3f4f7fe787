#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The norm rows of one operation: quantity norm, piece price and bonus.
namespace norm_store {

enum class Field { Norma, Price, Prize };

QString fieldName(Field field);

// The rows of the operation given as the parameter o_id, by norm.
QString selectSql();

// Inserts a row of the operation with one field set; the others take their
// defaults. Returns the new row's id.
int insert(db::Connection& connection, int operationId, Field field, const QVariant& value);
// False when the row is gone (another operator deleted it).
[[nodiscard]] bool update(db::Connection& connection, int id, Field field, const QVariant& value);
// Deletes the row unless it is the operation's last one, counted on the
// server at the moment of deleting; the last row stays without a word.
void removeUnlessLast(db::Connection& connection, int operationId, int id);

} // namespace norm_store
