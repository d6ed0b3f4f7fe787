#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

struct ServerAddress;

inline constexpr const char* builtInDatabase = "vesna_dev";
inline constexpr const char* builtInLogin = "sys";
inline constexpr const char* builtInPassword = "qowmzat";
inline constexpr int defaultPort = 5432;
inline constexpr const char* defaultSslMode = "allow";

// The encryption modes libpq knows, from none to a verified host name.
const QStringList& sslModes();
// The modes that check the server's certificate against a root certificate.
bool sslModeVerifiesCertificate(const QString& sslMode);

// Of several servers, the session that writes keeps the one that takes
// writes; the reports' reading keeps a standby when one answers, else any.
inline constexpr const char* writingSession = "read-write";
inline constexpr const char* readingSession = "prefer-standby";

struct ConnectionParams {
    QString database;
    // One server, or several separated by commas (see ServerList.h): the
    // session then goes to whichever of them takes writes.
    QString server;
    QString login;
    QString password;
    int port = defaultPort;
    QString sslMode = QString::fromLatin1(defaultSslMode);
    // The file of the authority that signed the server's certificate; empty
    // leaves libpq its own default.
    QString sslRootCert{};
    // The operator's login, so that the change history names who wrote: the
    // session's application_name (ASCII only on the server) and its setting
    // piecework.login (as typed). Empty leaves the driver's name and no setting.
    QString applicationName{};
    // How long a statement waits for another session's lock before the server
    // cancels it (SQLSTATE 55P03), in milliseconds; 0 waits as long as the
    // server's own setting says.
    int lockTimeoutMs = 0;
    // A port per server of `server`, in its order, when the servers listen on
    // different ports; empty when `port` serves them all.
    QList<int> ports{};
    // Which of several servers the session keeps (libpq's target_session_attrs).
    QString sessionTarget = QString::fromLatin1(writingSession);
    // The ODBC driver's name; empty takes the first PostgreSQL driver the
    // driver manager lists (see OdbcDrivers.h).
    QString driver{};
};

// With several servers libpq tries them in turn and keeps the first that takes
// writes, each for at most this long, and asks the operating system to probe
// an idle connection, so that a server gone without closing it (power lost, a
// cable pulled) is noticed within idle + interval × count seconds and the next
// statement goes to the server that took over.
inline constexpr int failoverConnectTimeoutSeconds = 5;
inline constexpr int keepaliveIdleSeconds = 10;
inline constexpr int keepaliveIntervalSeconds = 5;
inline constexpr int keepaliveCount = 3;
// How long sent data may stay unacknowledged before the connection counts as
// dead: keepalives cover an idle connection only, this a statement in flight.
inline constexpr int tcpUserTimeoutMs = 25000;

// The lock wait of the program's own sessions: an operator who meets a record
// another operator holds is told so in seconds instead of facing a frozen window.
inline constexpr int clientLockTimeoutMs = 5000;

// The application name of the connection opened before anyone logs in.
inline constexpr const char* startupApplicationName = "piecework";

// Inserts a value into an ODBC connection string. Plain values go in as they
// are; a value holding ';', '{' or '}' (or surrounding blanks) is braced with
// '}' doubled, so it cannot end its key early and smuggle in another key.
QString connectionValue(const QString& value);

// The PostgreSQL Unicode ODBC connection string, built fragment by fragment.
// The driver hands the root certificate and the application name to libpq
// through its one pqopt key, which takes libpq's own "key='value' ..." form.
// Several servers go to the driver's server key as a list; the wish for the
// one that takes writes, the timeouts above and, when the servers' ports
// differ, their ports (the driver keeps only a few characters of its own port
// key) go into pqopt. One server keeps the string it always had.
QString buildConnectionString(const ConnectionParams& params);

// The built-in account on the built-in database of `server`, with the default
// port and encryption mode.
ConnectionParams builtInConnection(const QString& server);

// The connection opened at start, before anyone logs in: the built-in account
// on the server and database the command line names, or on the configured ones
// when the command line names none. Port and encryption stay configured (the
// first configured port when the command line's servers are not as many as the
// configured ports); the session is named "piecework" and waits for a lock at
// most clientLockTimeoutMs.
ConnectionParams startupConnection(const ConnectionParams& configured,
                                   const QString& serverArgument, const QString& databaseArgument);

// How the login's name and password are used.
enum class AccountMode {
    BuiltIn,  // the configured built-in account connects; the login names the operator
    Personal, // the login and password are the database account
};

// The connection of a login: in personal mode the typed account, otherwise the
// configured built-in account; on the command line's server and database when
// it names both, else on the configured ones. The session carries the login's
// name as its application name (the account's when no name was typed) and
// the lock wait of the connection at start.
ConnectionParams loginConnection(const ConnectionParams& configured, const QString& serverArgument,
                                 const QString& databaseArgument, AccountMode mode,
                                 const QString& login, const QString& password);

// The reports' and charts' reading when the settings name report servers: the
// session's account, database and options on the report servers first and
// then the session's own servers, keeping a standby when one answers, so
// that a year's report does not load the primary and still runs while every
// standby is down.
ConnectionParams reportConnection(const ConnectionParams& session,
                                  const QList<ServerAddress>& reportServers);

} // namespace db
