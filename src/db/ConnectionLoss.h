#pragma once

#include <QString>

namespace db {

// Whether a failure means the connection itself is gone rather than the
// statement being refused: the ODBC connection states (class 08), the server
// shutting the session down (57P01-57P03), and the texts the PostgreSQL
// driver and libpq give for a closed socket when they report no such state.
[[nodiscard]] bool isConnectionLoss(const QString& sqlState, const QString& text);

} // namespace db
