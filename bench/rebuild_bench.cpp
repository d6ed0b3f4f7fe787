// Rebuilding one month of the hour timesheet on the large database: the
// store's rebuild, the row-by-row rebuild it replaced, and one statement that
// computes the whole month (the floor).
#include "BenchSupport.h"
#include "LiteralRebuild.h"
#include "ScriptedMessages.h"
#include "core/DataModule.h"
#include "db/Command.h"
#include "db/ConnectionString.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "timesheet/TimesheetStore.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

namespace {

// Builds one insert that recomputes the month from the shifts. It groups by shift and worker and
// fills d1 to d31 with each day's summed time, using 0 where that day has no rows, so in a 28-day
// month d29 to d31 stay 0.
QString wholeMonthStatement(int month, int year)
{
    const QDate first(year, month, 1);
    QString columns;
    QString sums;
    for (int day = 1; day <= 31; ++day) {
        columns += QStringLiteral(", d%1").arg(day);
        sums +=
            QStringLiteral(", coalesce(sum(time) filter (where extract(day from data) = %1), 0)")
                .arg(day);
    }
    // QString::arg fills the lowest remaining marker: the first three calls take %1 to %3, and the
    // last call fills %4, %5 and %6 in order. The date range runs from the first of the month up
    // to, but not including, the first of the next month.
    return QStringLiteral(
               "insert into accounts_dep.h_tabel(smena, w_id, month, year%1) "
               "select smena, w_id, %2, %3%4 from accounts_dep.smena "
               "where data >= '%5' and data < '%6' and w_id is not null and smena is not null "
               "group by smena, w_id")
        .arg(columns)
        .arg(month)
        .arg(year)
        .arg(sums, first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate));
}

// Returns the row count that main compares across the three rebuilds; the worker count is only
// printed.
int monthRows(db::Connection& connection, int month, int year)
{
    db::Query q(connection, QStringLiteral("select count(*) as n, count(distinct w_id) as w from "
                                           "accounts_dep.h_tabel where month=%1 and year=%2")
                                .arg(month)
                                .arg(year));
    q.open();
    std::printf("rows: %d, workers: %d\n", q.integer("n"), q.integer("w"));
    return q.integer("n");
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

    // Rebuilds the month before the current one.
    const QDate previous = QDate::currentDate().addMonths(-1);
    const int month = previous.month();
    const int year = previous.year();
    std::printf("month: %02d.%d\n", month, year);

    TimesheetStore store(data);
    // Five timed calls after one warm-up call.
    const double rebuild =
        bench::medianMilliseconds(5, [&] { store.RebuildMonth(month, year, {}); });
    const int rebuiltRows = monthRows(data.ADO_DB, month, year);

    // Both commands are built once and executed on every timed call.
    db::Command remove(data.ADO_DB,
                       QStringLiteral("delete from accounts_dep.h_tabel where month=%1 "
                                      "and year=%2")
                           .arg(month)
                           .arg(year));
    db::Command whole(data.ADO_DB, wholeMonthStatement(month, year));
    // The delete and the insert share one transaction, so each call replaces the whole month
    // before committing.
    const double floor = bench::medianMilliseconds(5, [&] {
        db::Transaction transaction(data.ADO_DB);
        remove.execute();
        whole.execute();
        transaction.commit();
    });
    const int floorRows = monthRows(data.ADO_DB, month, year);

    // One timed call after the warm-up, so the row-by-row rebuild runs twice.
    const double literal =
        bench::medianMilliseconds(1, [&] { literalRebuild(data.ADO_DB, month, year); });
    const int literalRows = monthRows(data.ADO_DB, month, year);
    // Only the row counts are compared, not the values in the rows.
    if (rebuiltRows != floorRows || rebuiltRows != literalRows) {
        std::fprintf(stderr, "the three rebuilds disagree\n");
        return 1;
    }

    std::printf("store rebuild: %.1f ms\n", rebuild);
    std::printf("row-by-row rebuild: %.1f ms\n", literal);
    std::printf("one statement (floor): %.1f ms\n", floor);
    // Above 1 the store's rebuild is slower than the single statement: 120 ms against 40 ms prints
    // 3.00.
    std::printf("floor ratio: %.2f\n", rebuild / floor);
    std::printf("speedup over literal: %.1f\n", literal / rebuild);
    return 0;
}
