#pragma once

#include "DatabaseError.h"

#include <QString>
#include <sql.h>

namespace db {

// The driver's and server's messages attached to a handle, one per line.
QString odbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// Those messages as the error to throw (statementError), with the SQLSTATE of
// the first one.
DatabaseError odbcError(SQLSMALLINT handleType, SQLHANDLE handle);

} // namespace db
