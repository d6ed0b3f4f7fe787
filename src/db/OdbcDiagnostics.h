#pragma once

#include <QString>
#include <sql.h>

namespace db {

// The driver's and server's messages attached to a handle, one per line.
QString odbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

} // namespace db
