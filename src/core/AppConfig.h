#pragma once

#include "db/ConnectionString.h"
#include "db/ServerList.h"

#include <QString>
#include <QStringList>

// Site settings kept in an INI file: the built-in connection (server, port,
// database, encryption, account), whether operators log in with accounts of
// their own, and the restricted-operator logins.
struct AppConfig {
    db::ConnectionParams connection = db::builtInConnection(QStringLiteral("localhost"));
    db::AccountMode accounts = db::AccountMode::BuiltIn;
    QStringList restrictedLogins = {QStringLiteral("otk1"), QStringLiteral("otk2"),
                                    QStringLiteral("otk3")};

    // Where the reports and charts read, as the file spells it ("db2" or
    // "db2, db3", with one port or a port per server); empty reads them on the
    // session's own server. See db::reportConnection.
    QString reportServer;
    QString reportPort;

    // The file these settings came from and go back to; empty keeps nothing.
    QString path;
    // Where windows keep their size between runs, beside the settings file;
    // empty keeps nothing.
    QString windowStatePath;
    // load() found no file at path: a workplace never set up, whose settings
    // are asked for before the first connection.
    bool firstStart = false;

    // PIECEWORK_CONFIG names the file; otherwise the user's configuration folder.
    static QString filePath();
    static AppConfig load(const QString& path);
    static AppConfig load() { return load(filePath()); }

    // The login's accounts: personal when the file says so or when the command
    // line names a server and a database, as it always has.
    db::AccountMode accountMode(const QString& serverArgument,
                                const QString& databaseArgument) const;

    // The report servers, or what is wrong with them; no servers and no
    // problem when none are set. The port defaults to the session's first.
    [[nodiscard]] db::ServerList reportServers() const;

    // Writes the connection settings and the account mode to path, readable by its owner only
    // from the first byte on, and replaces the old file in one step; keys it
    // does not manage stay as they were. False when the file cannot be written.
    [[nodiscard]] bool saveConnection() const;
};
