#pragma once

#include <QString>

namespace db {

struct ConnectionParams {
    QString database;
    QString server;
    QString login;
    QString password;
};

// Inserts a value into an ODBC connection string. Plain values go in as they
// are; a value holding ';', '{' or '}' (or surrounding blanks) is braced with
// '}' doubled, so it cannot end its key early and smuggle in another key.
QString connectionValue(const QString& value);

// The PostgreSQL Unicode ODBC connection string, built fragment by fragment.
QString buildConnectionString(const ConnectionParams& params);

inline constexpr const char* builtInDatabase = "vesna_dev";
inline constexpr const char* builtInLogin = "sys";
inline constexpr const char* builtInPassword = "qowmzat";

ConnectionParams builtInConnection(const QString& defaultServer);

// The connection opened at start, before anyone logs in: the built-in account
// on the server and database the command line names, or on the configured
// default server when the command line names none.
ConnectionParams startupConnection(const QString& defaultServer, const QString& serverArgument,
                                   const QString& databaseArgument);

} // namespace db
