/*
 * Opens a trial connection with the given settings and reports the result in words for the
 * operator. If it connects, one query tells which configured server answered, whether that server
 * is a standby and whether the session is encrypted. A failure is turned into a headline chosen
 * from the driver's text, with that text on the next line.
 */
#include "ConnectionCheck.h"

#include "AnsweringServer.h"
#include "ConnectFailure.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/ServerList.h"

namespace {
QString failureHeadline(const db::DatabaseError& error)
{
    // When the driver's text names no known cause, the headline is the generic "connection not
    // established".
    const QString cause = connectFailureHeadline(error.message());
    return cause.isEmpty() ? QStringLiteral("Соединение не установлено.") : cause;
}
} // namespace

ConnectionCheck checkConnection(const db::ConnectionParams& settings)
{
    ConnectionCheck result;
    try {
        db::Connection connection;
        connection.setConnectionString(db::buildConnectionString(settings));
        connection.open();
        // Over a socket, inet_server_addr() is null, so address is empty and port comes from the
        // server's port setting. encrypted counts this backend's SSL rows, so its value is 0 or 1.
        db::Query session(
            connection,
            QStringLiteral("select coalesce(host(inet_server_addr()), '') as address, "
                           "coalesce(inet_server_port(), current_setting('port')::int) as port, "
                           "pg_is_in_recovery()::int as standby, "
                           "(select count(*) from pg_stat_ssl "
                           "where pid = pg_backend_pid() and ssl) as encrypted"));
        session.open();
        result.connected = true;
        // The configured list and the session's own address and port together pick the server's
        // name; see answeringServer.
        result.server = answeringServer(
            db::parseServerList(settings.server, db::portsText(settings)).servers,
            session.text(QStringLiteral("address")), session.integer(QStringLiteral("port")));
        result.standby = session.integer(QStringLiteral("standby")) != 0;
        result.encrypted = session.integer(QStringLiteral("encrypted")) > 0;
        result.text =
            QStringLiteral("Соединение установлено: сервер %1, %2. ")
                .arg(result.server, result.standby ? QStringLiteral("резервный (только чтение)")
                                                   : QStringLiteral("основной")) +
            (result.encrypted ? QStringLiteral("Соединение зашифровано.")
                              : QStringLiteral("Соединение не зашифровано: данные, в том числе "
                                               "пароль, идут по сети открыто."));
    } catch (const db::DatabaseError& e) {
        result.connected = false;
        // The headline comes first, with the driver's full message on the next line.
        result.text = failureHeadline(e) + u'\n' + e.message();
    } catch (const std::exception& e) {
        // Errors other than database errors get the generic headline followed by their own
        // message.
        result.connected = false;
        result.text = QStringLiteral("Соединение не установлено.\n") + QString::fromUtf8(e.what());
    }
    return result;
}
