/*
 * Implements the replication status command. It queries the server through one PgSession, gathers
 * the answers into ReplicationFacts, and hands them to replication_report::describe for wording. A
 * server in recovery is asked about its WAL receiver and replay; any other server is asked for its
 * connected standbys. Warnings from the report go to the console's err before the lines go to out,
 * and whether any warning exists decides the exit code.
 */
#include "Commands.h"

#include "PgSession.h"
#include "ReplicationReport.h"
#include "ToolError.h"

#include <optional>

namespace commands {

namespace {

std::optional<qint64> integerOrNone(const QString& text)
{
    // A NULL reads as empty, so empty means unknown; other non-numeric text would give 0.
    if (text.isEmpty())
        return std::nullopt;
    return text.toLongLong();
}

std::optional<double> secondsOrNone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toDouble();
}

ReplicationFacts readFacts(PgSession& session)
{
    ReplicationFacts facts;
    facts.server = session.serverDescription();
    // Booleans arrive in text form as "t" or "f".
    facts.inRecovery = session.value(QStringLiteral("select pg_is_in_recovery()")) == "t";
    facts.synchronousStandbyNames = session.value(QStringLiteral("show synchronous_standby_names"));
    facts.synchronousCommit = session.value(QStringLiteral("show synchronous_commit"));
    if (facts.inRecovery) {
        // value(0) on no rows gives an empty Row, so a standby with no receiver leaves
        // receiverStatus empty, which describe then warns about. coalesce keeps a NULL host or
        // port from making the whole source NULL.
        const PgSession::Row receiver =
            session
                .rows(QStringLiteral("select status, coalesce(sender_host, '') || ':' || "
                                     "coalesce(sender_port::text, '') from pg_stat_wal_receiver"))
                .value(0);
        facts.receiverStatus = receiver.value(0);
        facts.receiverSource = receiver.value(1);
        // Bytes received but not yet replayed, and seconds since the commit time of the last
        // replayed transaction, rounded to milliseconds. Either is NULL, and so left unset, when
        // the server has no value for it.
        const PgSession::Row replay =
            session
                .rows(QStringLiteral(
                    "select pg_wal_lsn_diff(pg_last_wal_receive_lsn(), "
                    "pg_last_wal_replay_lsn())::bigint, round(extract(epoch from now() - "
                    "pg_last_xact_replay_timestamp())::numeric, 3)"))
                .value(0);
        facts.replayBehindBytes = integerOrNone(replay.value(0));
        facts.replayBehindSeconds = secondsOrNone(replay.value(1));
        return facts;
    }
    // One entry per connected standby, sorted by name. host() is NULL for a Unix socket, so that
    // standby gets an empty address. The fields follow StandbyFacts in declaration order.
    for (const PgSession::Row& row : session.rows(QStringLiteral(
             "select application_name, coalesce(host(client_addr), ''), state, sync_state, "
             "pg_wal_lsn_diff(pg_current_wal_lsn(), replay_lsn)::bigint, "
             "round(extract(epoch from replay_lag)::numeric, 3) "
             "from pg_stat_replication order by application_name")))
        facts.standbys.append({row.value(0), row.value(1), row.value(2), row.value(3),
                               integerOrNone(row.value(4)), secondsOrNone(row.value(5))});
    return facts;
}

} // namespace

// replication status: the primary and its standbys, or the standby and what
// it has applied; a synchronous standby that is missing is said first.
ExitCode replication(const ToolOptions& options, Console& console)
{
    // Only the status subcommand exists.
    if (options.arguments.value(0) != QStringLiteral("status"))
        throw ToolError{ExitCode::Usage,
                        QStringLiteral("Команда replication: replication status.\nСправка: "
                                       "piecework-db --help")};
    PgSession session(options.connection, options.connection.database);
    const ReplicationReport report = replication_report::describe(readFacts(session));
    for (const QString& warning : report.warnings)
        console.err << QStringLiteral("Внимание: ") << warning << Qt::endl;
    for (const QString& line : report.lines)
        console.out << line << Qt::endl;
    // Any warning gives NeedsAttention, even though all lines were still printed.
    return report.warnings.isEmpty() ? ExitCode::Done : ExitCode::NeedsAttention;
}

} // namespace commands
