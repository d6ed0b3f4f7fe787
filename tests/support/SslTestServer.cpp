/*
 * Builds and runs a throw-away PostgreSQL cluster with SSL for tests. start makes the folder,
 * picks a port, makes certificates, runs initdb, writes settings and pg_hba.conf, starts the
 * server, and creates a login role and an empty database. acceptOnlyEncrypted and
 * withoutEncryption rewrite the configuration and restart. Each step returns an empty string on
 * success; the first failure stops the sequence and its message is returned. The destructor stops
 * the server only once start has it running.
 */
#include "SslTestServer.h"

#include "ServerProcess.h"

#include "db/Command.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace server_process;

namespace {
// The cluster's superuser, created by initdb and trusted on loopback by pg_hba.
const QString admin = QStringLiteral("pwadmin");
} // namespace

SslTestServer::SslTestServer() = default;

SslTestServer::~SslTestServer()
{
    // Immediate mode is enough, since the cluster goes away with its temporary folder.
    if (m_running)
        run(pgBin + "pg_ctl", {"stop", "-D", m_data, "-m", "immediate", "-w"}, true);
}

QString SslTestServer::authority() const
{
    // Derived from the folder on each call, so it is only meaningful after start has made the
    // folder.
    return m_folder->filePath(QStringLiteral("ca dir;x/root.crt"));
}

QString SslTestServer::strangerAuthority() const
{
    return m_folder->filePath(QStringLiteral("stranger.crt"));
}

QString SslTestServer::start()
{
    if (QString failed = makeServerFolder(m_folder, QStringLiteral(PIECEWORK_SSL_SERVER_BASE),
                                          QStringLiteral("pgssl-XXXXXX"));
        !failed.isEmpty())
        return failed;
    // The data folder itself is created by initdb.
    m_data = m_folder->filePath(QStringLiteral("data"));
    m_port = freePort();
    if (m_port == 0)
        return QStringLiteral("no free port");
    // Certificates come before the settings, which name server.crt and server.key.
    if (QString failed = makeCertificates(); !failed.isEmpty())
        return failed;
    if (QString failed =
            run(pgBin + "initdb",
                {"-D", m_data, "-U", admin, "-E", "UTF8", "--locale=C.UTF-8", "--auth-local=trust"},
                true);
        !failed.isEmpty())
        return failed;
    const QString settings =
        QStringLiteral("port = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = ''\n"
                       "ssl = on\nssl_cert_file = '%2'\nssl_key_file = '%3'\nfsync = off\n")
            .arg(m_port)
            .arg(m_folder->filePath("server.crt"), m_folder->filePath("server.key"));
    // Appended to the end of postgresql.conf, where a later line overrides an earlier one with the
    // same name.
    if (QString failed = appendSettings(settings); !failed.isEmpty())
        return failed;
    // At first both plain and encrypted connections are accepted.
    if (QString failed = writeHba(QStringLiteral("host")); !failed.isEmpty())
        return failed;
    if (QString failed =
            run(pgBin + "pg_ctl",
                {"start", "-D", m_data, "-l", m_folder->filePath("server.log"), "-w", "-t", "60"},
                true);
        !failed.isEmpty())
        return failed;
    // Marked running before preparation, so the destructor stops the server even if preparation
    // throws.
    m_running = true;
    try {
        db::Connection connection;
        // Connects as the admin to the postgres database with an empty password, which the admin's
        // trust line allows.
        db::ConnectionParams params{"postgres", "127.0.0.1", admin, {}, m_port, "disable"};
        connection.setConnectionString(db::buildConnectionString(params));
        connection.open();
        // Creates the built-in account's login role, then the empty vesna_dev.
        db::Command(connection, QStringLiteral("create role sys login password 'qowmzat'"))
            .execute();
        db::Command(connection, QStringLiteral("create database vesna_dev")).execute();
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("preparing the server: ") + e.message();
    }
    return {};
}

QString SslTestServer::acceptOnlyEncrypted()
{
    // hostssl lines match only encrypted connections, so plain ones find no line and are refused,
    // while local stays trusted.
    if (QString failed = writeHba(QStringLiteral("hostssl")); !failed.isEmpty())
        return failed;
    return restart();
}

QString SslTestServer::withoutEncryption()
{
    if (QString failed = writeHba(QStringLiteral("host")); !failed.isEmpty())
        return failed;
    // The hba file goes back to host, since hostssl would refuse every connection once SSL is off;
    // the appended ssl = off overrides the earlier ssl = on.
    if (QString failed = appendSettings(QStringLiteral("ssl = off\n")); !failed.isEmpty())
        return failed;
    return restart();
}

QString SslTestServer::restart()
{
    // Fast mode ends open sessions; the log continues into server.log.
    return run(pgBin + "pg_ctl",
               {"restart", "-D", m_data, "-m", "fast", "-w", "-t", "60", "-l",
                m_folder->filePath("server.log")},
               true);
}

QString SslTestServer::makeCertificates()
{
    const QString dir = m_folder->path();
    // The authority's folder is made before openssl writes into it.
    if (!QDir().mkpath(QFileInfo(authority()).absolutePath()))
        return QStringLiteral("cannot make the authority's folder");
    const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Run in order: the authority, the stranger, the server's key and request, then the server's
    // certificate signed by the authority with san.cnf's extension.
    const QList<QStringList> steps = {
        QStringList{"req", "-x509"} + ecKey +
            QStringList{"-keyout", dir + "/ca.key", "-out", authority(), "-days", "2", "-subj",
                        "/CN=Piecework test authority"},
        // A stranger under the same name: only the signature tells them apart.
        QStringList{"req", "-x509"} + ecKey +
            QStringList{"-keyout", dir + "/stranger.key", "-out", strangerAuthority(), "-days", "2",
                        "-subj", "/CN=Piecework test authority"},
        QStringList{"req", "-new"} + ecKey +
            QStringList{"-keyout", dir + "/server.key", "-out", dir + "/server.csr", "-subj",
                        "/CN=localhost"},
        QStringList{"x509", "-req", "-in", dir + "/server.csr", "-CA", authority(), "-CAkey",
                    dir + "/ca.key", "-set_serial", "2", "-days", "2", "-extfile", dir + "/san.cnf",
                    "-out", dir + "/server.crt"},
    };
    // san.cnf must exist before the signing step reads it; it names localhost as the certificate's
    // alternative name.
    if (QString failed =
            writeFile(dir + "/san.cnf", "subjectAltName = DNS:localhost\n", QIODevice::WriteOnly);
        !failed.isEmpty())
        return failed;
    for (const QStringList& step : steps) {
        if (QString failed = run("openssl", step, false); !failed.isEmpty())
            return failed;
    }
    // The server refuses a key that others may read.
    QFile::setPermissions(dir + "/server.key", QFile::ReadOwner | QFile::WriteOwner);
    // As root, postgres must own the key to read it under owner-only permissions.
    if (isRoot())
        return run("chown", {"postgres:", dir + "/server.key", dir + "/server.crt"}, false);
    return {};
}

QString SslTestServer::writeHba(const QString& connectionType)
{
    // The first matching line applies: the admin is trusted on loopback, and every other user
    // needs a scram password; with hostssl, both lines cover encrypted connections only.
    const QString hba = QStringLiteral("local all all trust\n"
                                       "%1 all %2 127.0.0.1/32 trust\n"
                                       "%1 all all 127.0.0.1/32 scram-sha-256\n")
                            .arg(connectionType, admin);
    // The file is replaced whole, so one call switches every host line at once.
    return writeFile(m_data + "/pg_hba.conf", hba.toUtf8(),
                     QIODevice::WriteOnly | QIODevice::Truncate);
}

QString SslTestServer::appendSettings(const QString& lines)
{
    // Settings are only ever appended, and a restart is needed for them to take effect.
    return writeFile(m_data + "/postgresql.conf", lines.toUtf8(), QIODevice::Append);
}
