// Saving records through the record editor's store on the large database,
// with the history triggers and without them, in interleaved rounds: what the
// history costs a save. The guards stay on in both.
#include "BenchSupport.h"
#include "ScriptedMessages.h"
#include "core/DataModule.h"
#include "db/Command.h"
#include "db/ConnectionString.h"
#include "db/Query.h"
#include "records/RecordStore.h"
#include "timesheet/TimesheetStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each round times both ways once, so each median is taken over 50 timings.
constexpr int rounds = 50;
constexpr int savesPerRound = 20; // each way: half adds, half changes of those added

// Pairs of table and trigger name; setHistory switches each trigger on its table.
const char* historyTriggers[][2] = {
    {"accounts_dep.smena", "smena_history"},
    {"accounts_dep.smena_gds_use", "smena_gds_use_history"},
    {"accounts_dep.person_temp", "person_temp_history"},
};

// Issues one alter table per pair on the admin connection, not on the store's connection.
void setHistory(db::Connection& admin, bool on)
{
    for (const auto& trigger : historyTriggers) {
        db::Command alter(admin, QStringLiteral("alter table %1 %2 trigger %3")
                                     .arg(QString::fromLatin1(trigger[0]),
                                          on ? QStringLiteral("enable") : QStringLiteral("disable"),
                                          QString::fromLatin1(trigger[1])));
        alter.execute();
    }
}

// Only worker, date and quantity vary; today is set to the record's own date.
RecordValues valuesOf(int worker, const QDate& date, double quantity)
{
    RecordValues values;
    values.w_id = worker;
    values.i_id = 1;
    values.o_id = 1;
    values.rate = 12.5;
    values.quantity = quantity;
    values.hours = 1;
    values.date = date;
    values.shift = 1;
    values.today = date;
    return values;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString host = QString::fromStdString(bench::requireEnv("PIECEWORK_BENCH_PGHOST"));
    ScriptedMessages messages;
    DataModule data(messages);
    data.ADO_DB.setConnectionString(db::buildConnectionString(db::builtInConnection(host)));
    data.ADO_DB.open();
    db::Connection admin;
    admin.setConnectionString(db::buildConnectionString(
        {QStringLiteral("vesna_dev"), host, QStringLiteral("vesna_admin"), QString()}));
    admin.open();

    TimesheetStore timesheet(data);
    RecordStore store(data, timesheet);
    // Yesterday; the cleanup deletes this date's rows afterwards.
    const QDate date = QDate::currentDate().addDays(-1);
    // The workers the saves spread over, as an editor's saves would.
    db::Query workers(data.ADO_DB, QStringLiteral("select w_id from accounts_dep.smena where "
                                                  "w_id is not null group by w_id order by w_id "
                                                  "limit 25"));
    workers.open();
    std::vector<int> workerIds;
    for (int row = 0; row < workers.rowCount(); ++row)
        workerIds.push_back(workers.valueAt(row, 0).toInt());
    // The saves index the workers modulo the list's size, so an empty list would leave nothing to
    // take.
    if (workerIds.empty()) {
        std::fprintf(stderr, "no workers in the benchmark database\n");
        return 1;
    }

    // Every inserted id, warm-up included, so the cleanup can find the lowest one.
    std::vector<int> added;
    // Ten inserts, then ten updates of the same rows. With 25 workers, insert i goes to worker i
    // with quantity 1+i%7 (1 to 7, then 1, 2, 3). Update i changes it to 2+i%5 (2 to 6, twice).
    const auto saves = [&] {
        std::vector<int> ids;
        for (int i = 0; i < savesPerRound / 2; ++i)
            ids.push_back(store.insert(valuesOf(workerIds[i % workerIds.size()], date, 1 + i % 7)));
        for (int i = 0; i < savesPerRound / 2; ++i)
            std::ignore =
                store.update(ids[i], valuesOf(workerIds[i % workerIds.size()], date, 2 + i % 5));
        added.insert(added.end(), ids.begin(), ids.end());
    };

    std::vector<double> with;
    std::vector<double> without;
    // Not timed, but its rows join added and are deleted with the rest.
    saves(); // warm-up
    for (int round = 0; round < rounds; ++round) {
        // Alternate which way goes first, so that neither always follows the other.
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs with history and then without; round 1 runs without and then with; and
            // so on alternately.
            const bool history = (round + turn) % 2 == 0;
            setHistory(admin, history);
            QElapsedTimer timer;
            timer.start();
            saves();
            (history ? with : without).push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    // The last timing may leave the triggers off, so they are switched back on.
    setHistory(admin, true);

    // added always holds at least the warm-up's ten ids, so min_element has an element to
    // dereference.
    db::Command cleanup(admin, QStringLiteral("delete from accounts_dep.smena where data = '%1' "
                                              "and id >= %2")
                                   .arg(date.toString(Qt::ISODate))
                                   .arg(*std::min_element(added.begin(), added.end())));
    cleanup.execute();

    // Milliseconds per 20-save timing, with the median over 50 timings each way.
    const double withMs = bench::median(with);
    const double withoutMs = bench::median(without);
    std::printf("saves: %d each way in %d rounds of %d\n", rounds * savesPerRound, rounds,
                savesPerRound);
    std::printf("with history: %.1f ms per %d saves (%.2f ms a save)\n", withMs, savesPerRound,
                withMs / savesPerRound);
    std::printf("without history: %.1f ms per %d saves (%.2f ms a save)\n", withoutMs,
                savesPerRound, withoutMs / savesPerRound);
    std::printf("median of the rounds' ratios: %.2f\n", bench::medianRatio(with, without));
    // A ratio of the two medians, which can differ from the median of the ratios printed above.
    std::printf("history ratio: %.2f\n", withMs / withoutMs);
    return 0;
}
