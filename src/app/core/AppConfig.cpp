#include "AppConfig.h"

#include <QSettings>
#include <QStandardPaths>

QString AppConfig::filePath()
{
    const QString fromEnvironment = qEnvironmentVariable("PIECEWORK_CONFIG");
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
    for (int i = 1; i <= 3; ++i) {
        const QString key = QStringLiteral("roles/restricted%1").arg(i);
        restricted << settings.value(key, config.restrictedLogins.value(i - 1)).toString();
    }
    config.restrictedLogins = restricted;
    return config;
}
