#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the server connected to says of its replication, and that in words.
struct StandbyFacts {
    QString name;      // application_name: what synchronous_standby_names lists
    QString address;   // the standby's address, empty for a Unix socket
    QString state;     // streaming, catchup, …
    QString syncState; // async, potential, sync, quorum
    std::optional<qint64> lagBytes;
    std::optional<double> lagSeconds;
};

struct ReplicationFacts {
    QString server;
    bool inRecovery = false;
    QString synchronousStandbyNames;
    QString synchronousCommit;
    QList<StandbyFacts> standbys; // on a primary
    QString receiverStatus;       // on a standby: its WAL receiver, empty when none runs
    QString receiverSource;       // the primary it receives from
    std::optional<qint64> replayBehindBytes;
    std::optional<double> replayBehindSeconds;
};

struct ReplicationReport {
    QStringList lines;
    QStringList warnings; // what needs the administrator now
};

namespace replication_report {

[[nodiscard]] ReplicationReport describe(const ReplicationFacts& facts);

} // namespace replication_report
