#pragma once

#include <QString>

// What the operator reads when a connection could not be opened, chosen by the
// driver's (libpq's or the server's) text, English or Russian: the driver gives
// no SQLSTATE that tells these causes apart. Empty when the text names none of
// them.
[[nodiscard]] QString connectFailureHeadline(const QString& driverText);

namespace connect_failure {
inline const QString untrustedCertificate = QStringLiteral(
    "Сервер не подтвердил свою подлинность: его сертификат не подписан корневым сертификатом "
    "из настроек подключения. Соединение не установлено. Проверьте файл корневого сертификата; "
    "если он верен, обратитесь к администратору.");
inline const QString hostMismatch = QStringLiteral(
    "Сертификат сервера выдан на другое имя, чем адрес сервера в настройках подключения. "
    "Соединение не установлено. Укажите адрес так, как он записан в сертификате, или "
    "обратитесь к администратору.");
inline const QString rootCertificateMissing =
    QStringLiteral("Файл корневого сертификата не найден или не читается. Укажите его в "
                   "настройках подключения.");
inline const QString encryptionRequired = QStringLiteral(
    "Сервер принимает только зашифрованные соединения, а в настройках подключения шифрование "
    "выключено. Выберите режим шифрования require, verify-ca или verify-full.");
inline const QString encryptionUnsupported = QStringLiteral(
    "Сервер не поддерживает шифрование соединения, а в настройках подключения оно обязательно. "
    "Включите шифрование на сервере или выберите режим шифрования prefer.");
inline const QString accountRefused =
    QStringLiteral("Сервер не принял имя пользователя или пароль.");
inline const QString noPrimary = QStringLiteral(
    "Ни один из серверов в настройках подключения не принимает запись: отвечают только "
    "резервные. Если основной сервер вышел из строя, подождите, пока администратор переведёт "
    "резервный в основной, и повторите действие.");
inline const QString unknownDatabase = QStringLiteral(
    "На сервере нет базы данных с таким именем. Проверьте имя базы данных в настройках "
    "подключения.");
} // namespace connect_failure
