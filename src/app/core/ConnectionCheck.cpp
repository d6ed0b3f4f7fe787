/*
 * Tries the given settings on a fresh connection of its own and reports whether it opened and
 * whether the session is encrypted, with a text ready to show the operator.
 */
#include "ConnectionCheck.h"

#include "ConnectFailure.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

namespace {
QString failureHeadline(const db::DatabaseError& error)
{
    // When the message matches no known cause, the generic headline is used.
    const QString cause = connectFailureHeadline(error.message());
    return cause.isEmpty() ? QStringLiteral("Соединение не установлено.") : cause;
}
} // namespace

ConnectionCheck checkConnection(const db::ConnectionParams& settings)
{
    ConnectionCheck result;
    try {
        // A separate connection, so the shared connection and its state are not touched.
        db::Connection connection;
        connection.setConnectionString(db::buildConnectionString(settings));
        connection.open();
        // pg_stat_ssl has one row per backend, so counting this backend's rows with ssl set gives
        // 1 when encrypted and 0 otherwise.
        db::Query ssl(connection, QStringLiteral("select count(*) as encrypted from pg_stat_ssl "
                                                 "where pid = pg_backend_pid() and ssl"));
        ssl.open();
        // Set only after both the open and the query succeed; a failing query lands in a catch as
        // not connected.
        result.connected = true;
        result.encrypted = ssl.integer(QStringLiteral("encrypted")) > 0;
        result.text = result.encrypted
                          ? QStringLiteral("Соединение установлено. Соединение зашифровано.")
                          : QStringLiteral("Соединение установлено. Соединение не зашифровано: "
                                           "данные, в том числе пароль, идут по сети открыто.");
    } catch (const db::DatabaseError& e) {
        result.connected = false;
        // The headline comes first, then the server's full message on the next line.
        result.text = failureHeadline(e) + u'\n' + e.message();
    } catch (const std::exception& e) {
        result.connected = false;
        result.text = QStringLiteral("Соединение не установлено.\n") + QString::fromUtf8(e.what());
    }
    return result;
}
