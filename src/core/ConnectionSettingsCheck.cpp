/*
 * Checks connection settings in a fixed order and returns the first problem, in words for the
 * operator, or an empty string when there is none. The order is the server list and ports, the
 * database name, the encryption mode, the root certificate, then the login.
 */
#include "ConnectionSettingsCheck.h"

#include "db/ServerList.h"

#include <QFileInfo>

QString connectionSettingsProblem(const db::ConnectionParams& settings)
{
    if (const db::ServerList servers =
            db::parseServerList(settings.server, db::portsText(settings));
        !servers.problem.isEmpty())
        return servers.problem;
    if (settings.database.trimmed().isEmpty())
        return QStringLiteral("Укажите имя базы данных.");
    if (!db::sslModes().contains(settings.sslMode))
        return QStringLiteral("Режим шифрования должен быть одним из: %1.")
            .arg(db::sslModes().join(QStringLiteral(", ")));
    // A mode that verifies the certificate needs a root certificate. A named file is then checked
    // for existence and readability whatever the mode.
    if (settings.sslRootCert.isEmpty() && db::sslModeVerifiesCertificate(settings.sslMode))
        return QStringLiteral("Для режима шифрования %1 укажите файл корневого сертификата.")
            .arg(settings.sslMode);
    if (!settings.sslRootCert.isEmpty()) {
        const QFileInfo file(settings.sslRootCert);
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("Файл корневого сертификата «%1» не найден или не читается.")
                .arg(settings.sslRootCert);
    }
    if (settings.login.trimmed().isEmpty())
        return QStringLiteral("Укажите имя пользователя встроенной учётной записи.");
    return {};
}
