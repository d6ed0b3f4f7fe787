#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The names the PostgreSQL ODBC driver registers under, in the order they are
// tried: its 64-bit Windows installer's name first, then the one Debian's
// odbc-postgresql registers. Only the Unicode driver takes wide parameters.
const QStringList& postgresDriverNames();

// The drivers the ODBC driver manager lists (SQLDrivers); empty when it
// cannot be asked.
QStringList installedOdbcDrivers();

// The first of postgresDriverNames() among `installed` (case ignored, as the
// driver manager does); empty when none of them is installed.
QString choosePostgresDriver(const QStringList& installed);

// The driver a connection uses when the settings name none: the first of
// postgresDriverNames() that is installed (asked once per run), else the last
// of them, so that a failed connection names what it looked for.
QString postgresDriver();

// The driver named by DRIVER={...} in an ODBC connection string; empty when none.
QString driverOfConnectionString(const QString& connectionString);

// Whether `driver` is among `installed`, case ignored as the driver manager does.
bool driverInstalled(const QString& driver, const QStringList& installed);

// What the operator reads when the driver of the connection is not installed.
QString missingDriverText(const QString& driver);

} // namespace db
