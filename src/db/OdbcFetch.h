#pragma once

#include <QList>
#include <QVariant>
#include <optional>
#include <vector>

class QSqlQuery;

namespace db {

// Reads the whole result of an executed forward-only query of the ODBC driver
// through bound columns: one driver call per row instead of one or two per
// value. Returns nothing, and fetches nothing, when the result holds a column
// type it does not bind; the caller then reads the rows the generic way.
// Throws DatabaseError when the driver fails while fetching.
std::optional<std::vector<QList<QVariant>>> fetchAllBound(QSqlQuery& query);

} // namespace db
