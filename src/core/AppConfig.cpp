#include "AppConfig.h"

#include "Platform.h"
#include "db/ServerList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {
const QString serverKey = QStringLiteral("database/server");
const QString portKey = QStringLiteral("database/port");
const QString databaseKey = QStringLiteral("database/database");
const QString sslModeKey = QStringLiteral("database/sslmode");
const QString sslRootCertKey = QStringLiteral("database/sslrootcert");
const QString reportServerKey = QStringLiteral("database/report_server");
const QString reportPortKey = QStringLiteral("database/report_port");
const QString accountsKey = QStringLiteral("database/accounts");
const QString driverKey = QStringLiteral("database/driver");
const QString builtInAccounts = QStringLiteral("builtin");
const QString personalAccounts = QStringLiteral("personal");
const QString loginKey = QStringLiteral("account/login");
const QString passwordKey = QStringLiteral("account/password");

// The file's value as text: several servers or ports written without quotes
// ("server=db1, db2") read as a list, which counts as its items joined by commas.
QString settingText(const QSettings& settings, const QString& key, const QString& fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// Several servers or ports go to the file as a list, written without quotes
// as an administrator would type them; one value as it always went.
QVariant settingValue(const QString& text)
{
    if (text.contains(u','))
        return text.split(u',');
    return text;
}
} // namespace

QString AppConfig::filePath()
{
    const QString fromEnvironment = qEnvironmentVariable("PIECEWORK_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return settingsFolder() + QStringLiteral("/piecework.ini");
}

AppConfig AppConfig::load(const QString& path)
{
    AppConfig config;
    QSettings settings(path, QSettings::IniFormat);
    db::ConnectionParams& c = config.connection;
    // A port that is no number reads as 0, which the settings check refuses
    // rather than quietly connecting to the default port.
    db::setServers(c, settingText(settings, serverKey, c.server),
                   settingText(settings, portKey, QString::number(c.port)));
    c.database = settings.value(databaseKey, c.database).toString();
    c.sslMode = settings.value(sslModeKey, c.sslMode).toString().trimmed();
    c.sslRootCert = settings.value(sslRootCertKey, c.sslRootCert).toString();
    c.driver = settings.value(driverKey).toString().trimmed();
    config.reportServer = settingText(settings, reportServerKey, QString()).trimmed();
    config.reportPort = settingText(settings, reportPortKey, QString()).trimmed();
    // Anything but "personal" keeps the built-in account, which is how every
    // workplace connected before the key existed.
    const QString accounts = settings.value(accountsKey).toString().trimmed().toLower();
    config.accounts =
        accounts == personalAccounts ? db::AccountMode::Personal : db::AccountMode::BuiltIn;
    c.login = settings.value(loginKey, c.login).toString();
    c.password = settings.value(passwordKey, c.password).toString();
    QStringList restricted;
    for (int i = 1; i <= 3; ++i) {
        const QString key = QStringLiteral("roles/restricted%1").arg(i);
        const QString login =
            settings.value(key, config.restrictedLogins.value(i - 1)).toString().trimmed();
        // An empty entry would make an empty login a restricted one.
        if (!login.isEmpty())
            restricted << login;
    }
    config.restrictedLogins = restricted;
    config.path = path;
    config.firstStart = !QFileInfo::exists(path);
    config.windowStatePath = QFileInfo(path).absolutePath() + QStringLiteral("/windows.ini");
    return config;
}

db::ServerList AppConfig::reportServers() const
{
    if (reportServer.isEmpty())
        return {};
    return db::parseServerList(reportServer, reportPort.isEmpty() ? QString::number(connection.port)
                                                                  : reportPort);
}

db::AccountMode AppConfig::accountMode(const QString& serverArgument,
                                       const QString& databaseArgument) const
{
    if (!serverArgument.isEmpty() && !databaseArgument.isEmpty())
        return db::AccountMode::Personal;
    return accounts;
}

// The new file is made in a folder only its owner may enter, given mode 0600
// there, and renamed over the old one: no one else can open it at any moment,
// and a reader finds either the old file or the whole new one.
bool AppConfig::saveConnection() const
{
    if (path.isEmpty())
        return false;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral("-XXXXXX"));
    if (!staging.isValid())
        return false;
    const QString staged = staging.filePath(target.fileName());
    if (target.exists() && !QFile::copy(target.absoluteFilePath(), staged))
        return false;
    {
        QSettings settings(staged, QSettings::IniFormat);
        settings.setValue(serverKey, settingValue(connection.server));
        settings.setValue(portKey, settingValue(db::portsText(connection)));
        settings.setValue(databaseKey, connection.database);
        settings.setValue(sslModeKey, connection.sslMode);
        settings.setValue(sslRootCertKey, connection.sslRootCert);
        settings.setValue(accountsKey, accounts == db::AccountMode::Personal ? personalAccounts
                                                                             : builtInAccounts);
        settings.setValue(loginKey, connection.login);
        settings.setValue(passwordKey, connection.password);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    if (!QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    return replaceFile(staged, target.absoluteFilePath());
}
