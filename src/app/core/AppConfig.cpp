/*
 * Finds the settings file and reads from it the default server and up to three restricted logins,
 * falling back to the built-in values for keys that are absent. The window-state file is placed
 * beside the settings file.
 */
#include "AppConfig.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString AppConfig::filePath()
{
    const QString fromEnvironment = qEnvironmentVariable("PIECEWORK_CONFIG");
    // A non-empty variable wins even when a file exists in the default place.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/piecework/piecework.ini");
}

AppConfig AppConfig::load(const QString& path)
{
    AppConfig config;
    QSettings settings(path, QSettings::IniFormat);
    config.defaultServer =
        settings.value(QStringLiteral("database/server"), config.defaultServer).toString();
    QStringList restricted;
    // Keys restricted1 to restricted3; a missing key falls back to the built-in login at the same
    // position, i-1, and value() gives an empty string past the end of the list.
    for (int i = 1; i <= 3; ++i) {
        const QString key = QStringLiteral("roles/restricted%1").arg(i);
        const QString login =
            settings.value(key, config.restrictedLogins.value(i - 1)).toString().trimmed();
        // An empty entry would make an empty login a restricted one.
        if (!login.isEmpty())
            restricted << login;
    }
    config.restrictedLogins = restricted;
    config.windowStatePath = QFileInfo(path).absolutePath() + QStringLiteral("/windows.ini");
    return config;
}
