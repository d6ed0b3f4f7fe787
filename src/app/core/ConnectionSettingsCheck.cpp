/*
 * Checks connection parameters field by field in a fixed order and returns the first problem as a
 * message for the operator, or an empty string when all pass. The certificate file is checked on
 * disk.
 */
#include "ConnectionSettingsCheck.h"

#include <QFileInfo>

QString connectionSettingsProblem(const db::ConnectionParams& settings)
{
    if (settings.server.trimmed().isEmpty())
        return QStringLiteral("Укажите адрес сервера базы данных.");
    // A port text that is not a number arrives as 0 and is stopped here.
    if (settings.port < 1 || settings.port > 65535)
        return QStringLiteral("Порт сервера должен быть числом от 1 до 65535.");
    if (settings.database.trimmed().isEmpty())
        return QStringLiteral("Укажите имя базы данных.");
    if (!db::sslModes().contains(settings.sslMode))
        return QStringLiteral("Режим шифрования должен быть одним из: %1.")
            .arg(db::sslModes().join(QStringLiteral(", ")));
    // The certificate is required only for modes that verify it; a file named for any other mode
    // is still checked below.
    if (settings.sslRootCert.isEmpty() && db::sslModeVerifiesCertificate(settings.sslMode))
        return QStringLiteral("Для режима шифрования %1 укажите файл корневого сертификата.")
            .arg(settings.sslMode);
    if (!settings.sslRootCert.isEmpty()) {
        const QFileInfo file(settings.sslRootCert);
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("Файл корневого сертификата «%1» не найден или не читается.")
                .arg(settings.sslRootCert);
    }
    // Only the login is required; an empty password passes.
    if (settings.login.trimmed().isEmpty())
        return QStringLiteral("Укажите имя пользователя встроенной учётной записи.");
    return {};
}
