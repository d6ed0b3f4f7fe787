#pragma once

#include "db/ConnectionString.h"

#include <QString>
#include <QStringList>

// Site settings kept in an INI file: the built-in connection (server, port,
// database, encryption, account) and the restricted-operator logins.
struct AppConfig {
    db::ConnectionParams connection = db::builtInConnection(QStringLiteral("localhost"));
    QStringList restrictedLogins = {QStringLiteral("otk1"), QStringLiteral("otk2"),
                                    QStringLiteral("otk3")};

    // The file these settings came from and go back to; empty keeps nothing.
    QString path;
    // Where windows keep their size between runs, beside the settings file;
    // empty keeps nothing.
    QString windowStatePath;

    // PIECEWORK_CONFIG names the file; otherwise the user's configuration folder.
    static QString filePath();
    static AppConfig load(const QString& path);
    static AppConfig load() { return load(filePath()); }

    // Writes the connection settings to path, readable by its owner only
    // from the first byte on, and replaces the old file in one step; keys it
    // does not manage stay as they were. False when the file cannot be written.
    [[nodiscard]] bool saveConnection() const;
};
