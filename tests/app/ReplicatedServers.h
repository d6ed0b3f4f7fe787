#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// Two PostgreSQL servers of the test's own on 127.0.0.1: a primary with the
// built-in account, a vesna_dev and in it a table failover_probe(id, note) the
// account may read and write, and a standby made from it by pg_basebackup
// that streams its changes. The primary can go as in a power cut and the
// standby can be promoted, as an administrator does after a failure.
class ReplicatedServers {
public:
    ReplicatedServers();
    ~ReplicatedServers();
    ReplicatedServers(const ReplicatedServers&) = delete;
    ReplicatedServers& operator=(const ReplicatedServers&) = delete;

    // Each: empty when all went well; otherwise what failed, with its output.
    [[nodiscard]] QString start();
    // Waits (a few seconds at most) until the standby has replayed all the
    // primary has written so far.
    [[nodiscard]] QString standbyCaughtUp();
    // Stops the primary at once, without a shutdown: its sessions break.
    [[nodiscard]] QString stopPrimary();
    // Makes the standby a primary and waits until it takes writes.
    [[nodiscard]] QString promoteStandby();

    int primaryPort() const { return m_primaryPort; }
    int standbyPort() const { return m_standbyPort; }

private:
    QString prepareDatabase();
    QString startServer(const QString& data, bool& running);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_primary;
    QString m_standby;
    int m_primaryPort = 0;
    int m_standbyPort = 0;
    bool m_primaryRunning = false;
    bool m_standbyRunning = false;
};
