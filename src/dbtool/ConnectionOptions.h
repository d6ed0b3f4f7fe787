#pragma once

#include <QString>

// What the command line says about the connection. Anything left empty is
// libpq's to decide (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGSSLMODE,
// PGSSLROOTCERT, ~/.pgpass, its own defaults); the database is named here
// since install may have to create it.
struct ConnectionOptions {
    QString host; // a name, an address or a socket folder
    QString port;
    QString user;
    QString database;
    QString sslMode;     // libpq's sslmode: disable … verify-full
    QString sslRootCert; // the file of the certificate authority the server's is checked against
};

namespace connection_options {

inline constexpr const char* defaultDatabase = "vesna_dev";

// -d, else PGDATABASE, else vesna_dev.
QString databaseName(const QString& given, const QString& environment);

} // namespace connection_options
