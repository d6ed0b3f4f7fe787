/*
 * Builds a throwaway pair of local database servers for tests: a primary made with initdb, then a
 * standby copied from it with pg_basebackup and set to follow it, each on its own free port in a
 * temporary folder. Each step returns an empty string on success or a text saying what failed, and
 * start stops at the first failure. Tests write on the primary, wait with standbyCaughtUp, stop
 * the primary and promote the standby. The destructor stops whichever server is still marked
 * running.
 */
#include "ReplicatedServers.h"

#include "ServerProcess.h"

#include "db/Command.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace server_process;

namespace {
const QString admin = QStringLiteral("pwadmin");

// The cluster's administrator on one server, without a password or encryption.
void openAsAdmin(db::Connection& connection, int port, const QString& database)
{
    // The empty password only works because the pg_hba.conf written in start trusts this user from
    // 127.0.0.1.
    const db::ConnectionParams params{database, QStringLiteral("127.0.0.1"), admin, {},
                                      port,     QStringLiteral("disable")};
    connection.setConnectionString(db::buildConnectionString(params));
    connection.open();
}
} // namespace

ReplicatedServers::ReplicatedServers() = default;

ReplicatedServers::~ReplicatedServers()
{
    // Servers are stopped in immediate mode and the outcome is not checked, which is enough for a
    // folder that is thrown away.
    if (m_standbyRunning)
        run(pgBin + "pg_ctl", {"stop", "-D", m_standby, "-m", "immediate", "-w"}, true);
    if (m_primaryRunning)
        run(pgBin + "pg_ctl", {"stop", "-D", m_primary, "-m", "immediate", "-w"}, true);
}

QString ReplicatedServers::start()
{
    if (QString failed = makeServerFolder(m_folder, QStringLiteral(PIECEWORK_PRIVATE_SERVER_BASE),
                                          QStringLiteral("pgpair-XXXXXX"));
        !failed.isEmpty())
        return failed;
    m_primary = m_folder->filePath(QStringLiteral("primary"));
    m_standby = m_folder->filePath(QStringLiteral("standby"));
    m_primaryPort = freePort();
    m_standbyPort = freePort();
    // freePort giving 0 counts as failure, and two calls that hand back the same port are refused
    // too.
    if (m_primaryPort == 0 || m_standbyPort == 0 || m_primaryPort == m_standbyPort)
        return QStringLiteral("no two free ports");
    // The cluster's first user is the admin name, so openAsAdmin can log in. The UTF8 encoding and
    // C.UTF-8 locale make sorting and text independent of the host.
    if (QString failed = run(
            pgBin + "initdb",
            {"-D", m_primary, "-U", admin, "-E", "UTF8", "--locale=C.UTF-8", "--auth-local=trust"},
            true);
        !failed.isEmpty())
        return failed;
    const QString settings =
        QStringLiteral("port = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = ''\n"
                       "wal_level = replica\nfsync = off\n")
            .arg(m_primaryPort);
    if (QString failed =
            writeFile(m_primary + "/postgresql.conf", settings.toUtf8(), QIODevice::Append);
        !failed.isEmpty())
        return failed;
    // The first matching line applies. The admin connects from loopback without a password to any
    // database and for replication, which pg_basebackup uses. Every other user, sys included, must
    // give a scram-sha-256 password.
    const QString hba = QStringLiteral("local all all trust\n"
                                       "host all %1 127.0.0.1/32 trust\n"
                                       "host replication %1 127.0.0.1/32 trust\n"
                                       "host all all 127.0.0.1/32 scram-sha-256\n")
                            .arg(admin);
    // Truncate replaces initdb's own pg_hba.conf completely.
    if (QString failed = writeFile(m_primary + "/pg_hba.conf", hba.toUtf8(),
                                   QIODevice::WriteOnly | QIODevice::Truncate);
        !failed.isEmpty())
        return failed;
    if (QString failed = startServer(m_primary, m_primaryRunning); !failed.isEmpty())
        return failed;
    // The database is prepared before the copy, so the standby starts with the same role, database
    // and table.
    if (QString failed = prepareDatabase(); !failed.isEmpty())
        return failed;
    // The copy brings the primary's settings and, through -R, what makes it a
    // standby of the primary; only its port is its own.
    if (QString failed = run(pgBin + "pg_basebackup",
                             {"-h", "127.0.0.1", "-p", QString::number(m_primaryPort), "-U", admin,
                              "-D", m_standby, "-R", "-c", "fast"},
                             true);
        !failed.isEmpty())
        return failed;
    // Only the port is appended, because the copied postgresql.conf still carries the primary's
    // port and the later line wins.
    if (QString failed =
            writeFile(m_standby + "/postgresql.conf",
                      QStringLiteral("port = %1\n").arg(m_standbyPort).toUtf8(), QIODevice::Append);
        !failed.isEmpty())
        return failed;
    return startServer(m_standby, m_standbyRunning);
}

QString ReplicatedServers::startServer(const QString& data, bool& running)
{
    // -w waits up to 60 s (-t 60) until the server accepts connections. The log goes beside the
    // data folder, as folder.log.
    if (QString failed = run(pgBin + "pg_ctl",
                             {"start", "-D", data, "-l", data + ".log", "-w", "-t", "60"}, true);
        !failed.isEmpty())
        return failed;
    // The flag is set only after a successful start, so the destructor stops only servers that did
    // start.
    running = true;
    return {};
}

QString ReplicatedServers::prepareDatabase()
{
    try {
        db::Connection cluster;
        openAsAdmin(cluster, m_primaryPort, QStringLiteral("postgres"));
        // sys logs in with a password, so the scram-sha-256 line of pg_hba.conf applies to it.
        db::Command(cluster, QStringLiteral("create role sys login password 'qowmzat'")).execute();
        db::Command(cluster, QStringLiteral("create database vesna_dev")).execute();
        // A second connection is needed because a table belongs to the database it is created in,
        // and the first connection is to postgres.
        db::Connection database;
        openAsAdmin(database, m_primaryPort, QStringLiteral("vesna_dev"));
        db::Command(database,
                    QStringLiteral("create table failover_probe(id int primary key, note text)"))
            .execute();
        db::Command(database, QStringLiteral("grant select, insert on failover_probe to sys"))
            .execute();
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("preparing the primary: ") + e.message();
    }
    return {};
}

QString ReplicatedServers::standbyCaughtUp()
{
    try {
        db::Connection primary;
        openAsAdmin(primary, m_primaryPort, QStringLiteral("postgres"));
        // The primary's current WAL position is read as text and passed to the standby as a
        // parameter.
        db::Query written(primary, QStringLiteral("select pg_current_wal_lsn()::text as lsn"));
        written.open();
        const QString lsn = written.text(QStringLiteral("lsn"));
        db::Connection standby;
        openAsAdmin(standby, m_standbyPort, QStringLiteral("postgres"));
        // Gives 1 once the standby's replayed position has reached the position read on the
        // primary.
        db::Query replayed(standby, QStringLiteral("select (pg_last_wal_replay_lsn() >= "
                                                   "cast(:lsn as pg_lsn))::int as done"));
        replayed.setParam(QStringLiteral("lsn"), lsn);
        // Polls about every 50 ms for at most 5 s, reopening the query each time so it fetches a
        // fresh result.
        const QDeadlineTimer deadline(5000);
        for (;;) {
            replayed.close();
            replayed.open();
            if (replayed.integer(QStringLiteral("done")) == 1)
                return {};
            if (deadline.hasExpired())
                return QStringLiteral("the standby has not replayed %1 in 5 s").arg(lsn);
            QThread::msleep(50);
        }
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("waiting for the standby: ") + e.message();
    }
}

QString ReplicatedServers::stopPrimary()
{
    // Immediate mode ends the primary abruptly, as a crash would. The flag is cleared only on
    // success, so the destructor tries again otherwise.
    if (QString failed =
            run(pgBin + "pg_ctl", {"stop", "-D", m_primary, "-m", "immediate", "-w"}, true);
        !failed.isEmpty())
        return failed;
    m_primaryRunning = false;
    return {};
}

QString ReplicatedServers::promoteStandby()
{
    // -w waits up to 10 s (-t 10) for the standby to finish promotion.
    return run(pgBin + "pg_ctl", {"promote", "-D", m_standby, "-w", "-t", "10"}, true);
}
