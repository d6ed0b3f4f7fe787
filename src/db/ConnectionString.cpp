/*
 * Builds the ODBC connection string for the PostgreSQL driver from ConnectionParams, and derives
 * the parameter sets for startup, login and report sessions. Each value passes through the
 * escaping its destination needs. Values for an ODBC key go through connectionValue. libpq values
 * are single-quoted by libpqValue. Server start-up options are backslash-escaped by
 * serverOptionValue, and those options in turn become one libpq value inside the single pqopt key.
 * startupConnection is the base that loginConnection refines, while reportConnection reshapes a
 * session's parameters onto a list of servers.
 */
#include "ConnectionString.h"

#include "OdbcDrivers.h"
#include "ServerList.h"

namespace db {

const QStringList& sslModes()
{
    // Ordered from no encryption to full host-name verification.
    static const QStringList modes = {
        QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
        QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full"),
    };
    return modes;
}

bool sslModeVerifiesCertificate(const QString& sslMode)
{
    return sslMode == QStringLiteral("verify-ca") || sslMode == QStringLiteral("verify-full");
}

QString connectionValue(const QString& value)
{
    // Examples: "a;b" becomes "{a;b}" and "x}y" becomes "{x}}y}". Inside braces only '}' is
    // doubled; '{' stays as it is.
    const bool needsBraces =
        value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
        (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

namespace {
// A value in libpq's conninfo form: single quotes, with backslash and quote
// escaped, so blanks and quotes in a path stay part of it.
QString libpqValue(const QString& value)
{
    QString escaped = value;
    // Backslashes are escaped before quotes. The other order would double the backslash just added
    // for a quote. For example, C:\a's becomes 'C:\\a\'s'.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// A value inside the server's start-up options, which split at blanks: each
// blank and backslash is escaped by a backslash.
QString serverOptionValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\' || c.isSpace())
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QStringList serverHosts(const QString& server)
{
    // Each host is trimmed. An empty server gives a list with one empty host, which counts as a
    // single server.
    QStringList hosts = server.split(u',');
    for (QString& host : hosts)
        host = host.trimmed();
    return hosts;
}

QString driverValue(const ConnectionParams& params)
{
    QString driver = params.driver.isEmpty() ? postgresDriver() : params.driver;
    // '}' is doubled because the value sits inside DRIVER={...}.
    return driver.replace(u'}', QStringLiteral("}}"));
}

// Keepalives mean nothing to a socket folder in the list, and libpq leaves
// them out there by itself.
QStringList failoverOptions(const ConnectionParams& params)
{
    QStringList options;
    // Per-server ports go to libpq only when they exist. Otherwise the PORT key carries the single
    // port.
    if (!params.ports.isEmpty())
        options << QStringLiteral("port=") + portsText(params);
    options << QStringLiteral("target_session_attrs=") + params.sessionTarget
            << QStringLiteral("connect_timeout=%1").arg(failoverConnectTimeoutSeconds)
            << QStringLiteral("keepalives=1")
            << QStringLiteral("keepalives_idle=%1").arg(keepaliveIdleSeconds)
            << QStringLiteral("keepalives_interval=%1").arg(keepaliveIntervalSeconds)
            << QStringLiteral("keepalives_count=%1").arg(keepaliveCount)
            << QStringLiteral("tcp_user_timeout=%1").arg(tcpUserTimeoutMs);
    return options;
}
} // namespace

QString buildConnectionString(const ConnectionParams& params)
{
    QString s;
    s += QStringLiteral("DRIVER={") + driverValue(params) + QStringLiteral("};DATABASE=") +
         connectionValue(params.database);
    const QStringList hosts = serverHosts(params.server);
    const bool several = hosts.size() > 1;
    // With several servers the trimmed hosts are rejoined. A single server is passed exactly as
    // given.
    s += QStringLiteral(";SERVER=") + connectionValue(several ? hosts.join(u',') : params.server);
    // PORT is left out only when several servers carry their own port list.
    if (!several || params.ports.isEmpty())
        s += QStringLiteral(";PORT=") + QString::number(params.port);
    s += QStringLiteral(";UID=") + connectionValue(params.login);
    s += QStringLiteral(";PWD=") + connectionValue(params.password);
    // The trailing ';' ends SSLmode so pqopt can follow as its own key.
    s += QStringLiteral(";SSLmode=") + connectionValue(params.sslMode) + u';';
    QStringList libpqOptions;
    if (!params.sslRootCert.isEmpty())
        libpqOptions << QStringLiteral("sslrootcert=") + libpqValue(params.sslRootCert);
    QStringList serverOptions;
    if (!params.applicationName.isEmpty()) {
        // The same name feeds both application_name and the piecework.login setting, escaped once
        // for libpq and once for the server's options.
        libpqOptions << QStringLiteral("application_name=") + libpqValue(params.applicationName);
        // The server keeps only ASCII of an application name; the history reads
        // the login from this setting, Cyrillic and all.
        serverOptions << QStringLiteral("-c piecework.login=") +
                             serverOptionValue(params.applicationName);
    }
    if (params.lockTimeoutMs > 0)
        serverOptions << QStringLiteral("-c lock_timeout=") + QString::number(params.lockTimeoutMs);
    if (!serverOptions.isEmpty())
        libpqOptions << QStringLiteral("options=") + libpqValue(serverOptions.join(u' '));
    // Failover settings are added only for several servers, so a single-server string gets none of
    // them.
    if (several)
        libpqOptions << failoverOptions(params);
    if (!libpqOptions.isEmpty())
        s += QStringLiteral("pqopt=") + connectionValue(libpqOptions.join(u' ')) + u';';
    // Fixed driver settings come last. The final fragment has no trailing ';'.
    s += QStringLiteral("ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;"
                        "ShowSystemTables=0;Fetch=100;UnknownSizes=0;MaxVarcharSize=255;"
                        "MaxLongVarcharSize=8190;");
    s += QStringLiteral("Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;"
                        "UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;"
                        "LFConversion=1;UpdatableCursors=1;");
    s += QStringLiteral("TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;"
                        "LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1");
    return s;
}

ConnectionParams builtInConnection(const QString& server)
{
    // Fields fill in declaration order: database, server, login, password. Port, encryption mode
    // and the rest keep their defaults.
    return {QString::fromLatin1(builtInDatabase), server, QString::fromLatin1(builtInLogin),
            QString::fromLatin1(builtInPassword)};
}

ConnectionParams startupConnection(const ConnectionParams& configured,
                                   const QString& serverArgument, const QString& databaseArgument)
{
    ConnectionParams params = configured;
    // Only both arguments together replace the configured server and database. One argument alone
    // is ignored.
    if (!serverArgument.isEmpty() && !databaseArgument.isEmpty()) {
        params.server = serverArgument;
        params.database = databaseArgument;
        // A port per server belongs to the configured servers; servers of the
        // command line in another number take the first of them.
        if (params.ports.size() != serverHosts(serverArgument).size())
            params.ports.clear();
    }
    // Set even when the configured parameters named another application.
    params.applicationName = QString::fromLatin1(startupApplicationName);
    params.lockTimeoutMs = clientLockTimeoutMs;
    return params;
}

ConnectionParams loginConnection(const ConnectionParams& configured, const QString& serverArgument,
                                 const QString& databaseArgument, AccountMode mode,
                                 const QString& login, const QString& password)
{
    ConnectionParams params = startupConnection(configured, serverArgument, databaseArgument);
    // In BuiltIn mode the configured account connects, and the typed login only names the session.
    if (mode == AccountMode::Personal) {
        params.login = login;
        params.password = password;
    }
    // With an empty typed login, the account's own login names the session.
    params.applicationName = login.isEmpty() ? params.login : login;
    return params;
}

ConnectionParams reportConnection(const ConnectionParams& session,
                                  const QList<ServerAddress>& reportServers)
{
    QList<ServerAddress> servers = reportServers;
    // Report servers come first. A session server is added only when it is not already in the
    // list.
    for (const ServerAddress& server :
         parseServerList(session.server, portsText(session)).servers) {
        if (!servers.contains(server))
            servers << server;
    }
    ConnectionParams params = session;
    // If the merged list is empty, the session's parameters come back unchanged, with the writing
    // target.
    if (servers.isEmpty())
        return params;
    QStringList hosts;
    QList<int> ports;
    for (const ServerAddress& server : servers) {
        hosts << server.host;
        ports << server.port;
    }
    params.server = hosts.join(u',');
    params.port = ports.first();
    // Equal ports collapse into port: 5432, 5432 gives an empty list and port 5432, while 5432,
    // 5433 keeps both.
    params.ports = ports.count(ports.first()) == ports.size() ? QList<int>{} : ports;
    // Several servers now prefer a standby, while the session's account, database and options
    // stay.
    params.sessionTarget = QString::fromLatin1(readingSession);
    return params;
}

} // namespace db
