#pragma once

#include <QString>
#include <QStringList>

// Site settings kept in an INI file: the address of the workshop's database
// server used by the built-in connection, and the restricted-operator logins.
struct AppConfig {
    QString defaultServer = QStringLiteral("localhost");
    QStringList restrictedLogins = {QStringLiteral("otk1"), QStringLiteral("otk2"),
                                    QStringLiteral("otk3")};

    // Where windows keep their size between runs, beside the settings file;
    // empty keeps nothing.
    QString windowStatePath;

    // PIECEWORK_CONFIG names the file; otherwise the user's configuration folder.
    static QString filePath();
    static AppConfig load(const QString& path);
    static AppConfig load() { return load(filePath()); }
};
