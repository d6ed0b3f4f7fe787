/*
 * Turns ReplicationFacts into the text of the replication status: lines that describe the server,
 * and warnings for what needs action now. A standby is described by its WAL receiver and how far
 * replay lags. A primary is described by its synchronous settings and each connected standby. Only
 * the primary path checks for a configured synchronous standby that is absent.
 */
#include "ReplicationReport.h"

namespace replication_report {

namespace {

QString lagText(const std::optional<qint64>& bytes, const std::optional<double>& seconds)
{
    // For example, 2048 bytes and 1.5 s give "отставание 2048 байт, 1.500 с"; an unknown value
    // shows as "?".
    const QString b = bytes ? QStringLiteral("%1 байт").arg(*bytes) : QStringLiteral("? байт");
    const QString s =
        seconds ? QStringLiteral("%1 с").arg(*seconds, 0, 'f', 3) : QStringLiteral("? с");
    return QStringLiteral("отставание %1, %2").arg(b, s);
}

bool synchronous(const StandbyFacts& standby)
{
    // A standby in the "potential" state does not count here; only sync and quorum do.
    return standby.syncState == QLatin1String("sync") ||
           standby.syncState == QLatin1String("quorum");
}

// A primary that waits for a synchronous standby that is not there stops
// every commit: the one thing that cannot wait for the morning.
void checkSynchronous(const ReplicationFacts& facts, ReplicationReport& report)
{
    // With no names listed, or with synchronous_commit off or local, commits do not wait for a
    // standby, so there is nothing to warn about.
    if (facts.synchronousStandbyNames.trimmed().isEmpty() ||
        facts.synchronousCommit == QLatin1String("off") ||
        facts.synchronousCommit == QLatin1String("local"))
        return;
    // One sync or quorum standby is enough to skip the warning.
    for (const StandbyFacts& standby : facts.standbys)
        if (synchronous(standby))
            return;
    report.warnings.append(
        QStringLiteral("Задан синхронный резервный сервер (synchronous_standby_names = '%1'), но "
                       "ни один не подключён синхронно: фиксации транзакций ждут его и не "
                       "завершаются. Подключите резервный сервер или снимите требование: "
                       "ALTER SYSTEM RESET synchronous_standby_names; SELECT pg_reload_conf();")
            .arg(facts.synchronousStandbyNames));
}

} // namespace

ReplicationReport describe(const ReplicationFacts& facts)
{
    ReplicationReport report;
    if (facts.inRecovery) {
        report.lines.append(
            QStringLiteral("Сервер %1 — резервный (только чтение).").arg(facts.server));
        // An empty status means the query found no receiver row.
        if (facts.receiverStatus.isEmpty()) {
            report.warnings.append(QStringLiteral(
                "Резервный сервер не получает журнал от основного: приём не запущен."));
        } else {
            report.lines.append(QStringLiteral("Получает журнал от %1: %2.")
                                    .arg(facts.receiverSource, facts.receiverStatus));
        }
        report.lines.append(QStringLiteral("Применено: %1.")
                                .arg(lagText(facts.replayBehindBytes, facts.replayBehindSeconds)));
        // The synchronous check is left out on this path; it concerns the standbys of a primary.
        return report;
    }
    report.lines.append(QStringLiteral("Сервер %1 — основной.").arg(facts.server));
    report.lines.append(
        facts.synchronousStandbyNames.trimmed().isEmpty()
            ? QStringLiteral("Синхронная репликация не задана (фиксация не ждёт резервных).")
            : QStringLiteral("Синхронная репликация: synchronous_standby_names = '%1', "
                             "synchronous_commit = %2.")
                  .arg(facts.synchronousStandbyNames, facts.synchronousCommit));
    if (facts.standbys.isEmpty())
        report.lines.append(QStringLiteral("Резервных серверов не подключено."));
    for (const StandbyFacts& standby : facts.standbys)
        report.lines.append(
            QStringLiteral("Резервный %1 (%2): %3, %4, %5.")
                .arg(standby.name.isEmpty() ? QStringLiteral("без имени") : standby.name,
                     standby.address.isEmpty() ? QStringLiteral("сокет") : standby.address,
                     standby.state,
                     synchronous(standby) ? QStringLiteral("синхронный")
                                          : QStringLiteral("асинхронный"),
                     lagText(standby.lagBytes, standby.lagSeconds)));
    // Adds at most one warning, after all the lines are built.
    checkSynchronous(facts, report);
    return report;
}

} // namespace replication_report
