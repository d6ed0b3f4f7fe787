#include "ConnectFailure.h"

#include "OperatorMessage.h"

#include <QStringList>
#include <initializer_list>

namespace {
bool containsAny(const QString& text, std::initializer_list<const char*> phrases)
{
    for (const char* phrase : phrases) {
        if (text.contains(QString::fromUtf8(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

// The phrases are libpq's and the server's messages in English and in their
// Russian translation; OpenSSL's own words stay English in both.
QString connectFailureHeadline(const QString& driverText)
{
    if (containsAny(driverText, {"root certificate file", "файл корневых сертификатов"}))
        return connect_failure::rootCertificateMissing;
    if (containsAny(driverText, {"does not match host name", "не соответствует имени сервера"}))
        return connect_failure::hostMismatch;
    if (containsAny(driverText, {"certificate verify failed"}))
        return connect_failure::untrustedCertificate;
    if (containsAny(driverText, {"pg_hba.conf"}) &&
        containsAny(driverText, {"no encryption", "без шифрования"}))
        return connect_failure::encryptionRequired;
    if (containsAny(driverText, {"server does not support SSL", "сервер не поддерживает SSL"}))
        return connect_failure::encryptionUnsupported;
    if (containsAny(driverText, {"password authentication failed", "не прошёл проверку подлинности",
                                 "no password supplied"}) ||
        (containsAny(driverText, {"role \"", "роль \""}) &&
         containsAny(driverText, {"does not exist", "не существует"})))
        return connect_failure::accountRefused;
    if (containsAny(driverText, {"database \"", "база данных \""}) &&
        containsAny(driverText, {"does not exist", "не существует"}))
        return connect_failure::unknownDatabase;
    // libpq tried every server: those that answered are standbys (the others,
    // out of reach, are named in the same text).
    if (containsAny(driverText, {"session is read-only", "сеанс не допускает запись"}))
        return connect_failure::noPrimary;
    // libpq opens every failure to connect with these words; the causes above
    // are told apart, what is left is a server out of reach (refused, no such
    // host or socket, a timeout).
    if (containsAny(driverText, {"could not connect to server", "could not translate host name",
                                 "в адрес не удалось"}) ||
        (containsAny(driverText, {"connection to server"}) &&
         containsAny(driverText, {"failed"})) ||
        (containsAny(driverText, {"подключиться к серверу"}) &&
         containsAny(driverText, {"не удалось"})))
        return operator_message::serverUnreachable;
    return {};
}
