/*
 * Wraps one libpq connection in PgSession. The constructor opens it from the connection options
 * and a database name, and every query method after that runs on the same connection. Any failure
 * the server reports becomes a ToolError carrying the server's message. rows sends parameters and
 * reads results as text, value takes the first field that rows returns, and run sends a whole
 * script in one call. Closer closes the connection when the session is destroyed, and the Result
 * holder frees each PGresult as soon as it leaves scope.
 */
#include "PgSession.h"

#include "ToolError.h"

#include <libpq-fe.h>

#include <vector>

namespace {

struct ResultCloser {
    // Lets a unique_ptr hold a PGresult, so every return or throw below frees it.
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

QString errorText(const char* text)
{
    // Trimmed because libpq messages end in a newline.
    return QString::fromUtf8(text).trimmed();
}

} // namespace

void PgSession::Closer::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

PgSession::PgSession(const ConnectionOptions& options, const QString& database)
    : m_database(database)
{
    const QByteArray host = options.host.toUtf8(), port = options.port.toUtf8(),
                     user = options.user.toUtf8(), dbname = database.toUtf8(),
                     sslMode = options.sslMode.toUtf8(), sslRootCert = options.sslRootCert.toUtf8();
    std::vector<const char*> keys, values;
    // Only non-empty options are passed. A key that is left out falls back to libpq's defaults and
    // PG environment variables; for example, an empty port leaves the port to PGPORT or the
    // built-in default.
    const auto add = [&](const char* key, const QByteArray& value) {
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    add("host", host);
    add("port", port);
    add("user", user);
    add("dbname", dbname);
    add("sslmode", sslMode);
    add("sslrootcert", sslRootCert);
    add("client_encoding", QByteArrayLiteral("UTF8"));
    add("fallback_application_name", QByteArrayLiteral("piecework-db"));
    // libpq reads both arrays up to this null pair.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 0 keeps dbname literal, so a database name is never parsed as a connection string.
    // PQconnectdbParams returns a connection object even when it fails, which is why PQstatus is
    // checked next.
    m_connection.reset(PQconnectdbParams(keys.data(), values.data(), 0));
    // If this throws, m_connection is already constructed, so Closer still finishes the failed
    // connection.
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        throw ToolError{ExitCode::Failed,
                        QStringLiteral("Нет соединения с базой %1: %2")
                            .arg(database, errorText(PQerrorMessage(m_connection.get())))};
    // Hides notices below warning level. Its result is only freed, not checked, so a failure here
    // does not stop the session.
    Result quiet(PQexec(m_connection.get(), "SET client_min_messages = warning"));
}

QList<PgSession::Row> PgSession::rows(const QString& sql, const QStringList& params)
{
    // The encoded copies stay alive in texts until the call returns, so the pointers in values
    // remain valid.
    std::vector<QByteArray> texts;
    for (const QString& param : params)
        texts.push_back(param.toUtf8());
    std::vector<const char*> values;
    for (const QByteArray& text : texts)
        values.push_back(text.constData());
    // Parameters go as text with no types given, so the server infers each type from the query,
    // and the final 0 asks for text results. A parameter cannot be sent as NULL: an empty QString
    // arrives as an empty string.
    const Result result(PQexecParams(m_connection.get(), sql.toUtf8().constData(),
                                     int(values.size()), nullptr, values.data(), nullptr, nullptr,
                                     0));
    const ExecStatusType status = PQresultStatus(result.get());
    // COMMAND_OK is accepted as well, so a statement that returns no rows yields an empty list.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw ToolError{ExitCode::Failed,
                        QStringLiteral("Ошибка сервера в базе %1: %2")
                            .arg(m_database, errorText(PQresultErrorMessage(result.get())))};
    QList<Row> out;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        Row row;
        for (int c = 0; c < PQnfields(result.get()); ++c)
            row.append(QString::fromUtf8(PQgetvalue(result.get(), r, c)));
        out.append(row);
    }
    return out;
}

QString PgSession::value(const QString& sql, const QStringList& params)
{
    const QList<Row> found = rows(sql, params);
    // Empty for no rows and for a NULL or empty first field alike; the caller cannot tell these
    // apart.
    return found.isEmpty() || found.first().isEmpty() ? QString() : found.first().first();
}

void PgSession::run(const QString& sql)
{
    // Unlike PQexecParams, PQexec takes several statements in one string. Without BEGIN/COMMIT
    // among them, the server runs them as one transaction, and the status checked is that of the
    // last statement.
    const Result result(PQexec(m_connection.get(), sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    // EMPTY_QUERY covers a text holding only comments or whitespace.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return;
    throw ToolError{ExitCode::Failed, errorText(PQresultErrorMessage(result.get()))};
}

QString PgSession::serverDescription() const
{
    pg_conn* connection = m_connection.get();
    const QString host = QString::fromUtf8(PQhost(connection));
    // For example, 160002 gives "16.2": the major number is version / 10000 and the minor is the
    // remainder.
    const int version = PQserverVersion(connection);
    return QStringLiteral("%1, порт %2, PostgreSQL %3.%4")
        .arg(host, QString::fromUtf8(PQport(connection)))
        .arg(version / 10000)
        .arg(version % 10000);
}

QString PgSession::passwordVerifier(const QString& password, const QString& role)
{
    // Named rather than left to the server's password_encryption, which may
    // still say md5: an md5 hash logs in as the account by itself.
    char* verifier = PQencryptPasswordConn(m_connection.get(), password.toUtf8().constData(),
                                           role.toUtf8().constData(), "scram-sha-256");
    // PQencryptPasswordConn returns null on failure and otherwise a libpq-allocated string, which
    // is copied and then released with PQfreemem.
    if (!verifier)
        throw ToolError{ExitCode::Failed, QStringLiteral("Не удалось зашифровать пароль: %1")
                                              .arg(errorText(PQerrorMessage(m_connection.get())))};
    const QString text = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return text;
}
