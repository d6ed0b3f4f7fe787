#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <sql.h>
#include <vector>

namespace db {

struct ResultRows {
    QStringList fields;
    std::vector<QList<QVariant>> rows;
};

// Reads the whole result of an executed statement through bound columns: one
// driver call per row rather than one or two per value. Throws DatabaseError.
ResultRows readAllRows(SQLHSTMT statement);

} // namespace db
