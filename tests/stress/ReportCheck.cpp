/*
 * Checks the worker report against the shift records. reportTotals runs the report's own statement
 * and sums its rows per worker, and recordTotals sums the records directly; both are keyed by
 * worker caption. workerReportDifferences then compares the two maps over the union of their keys
 * and returns one formatted line for each worker that differs.
 */
#include "ReportCheck.h"

#include "db/Query.h"
#include "layouts/WorkersReportLayout.h"

#include <QMap>
#include <cmath>

namespace {
struct Totals {
    double quantity = 0;
    double sum = 0;
};

using TotalsByWorker = QMap<QString, Totals>;

// The report's worker footers add up its detail rows.
TotalsByWorker reportTotals(db::Connection& connection, const QDate& from, const QDate& to)
{
    db::Query report(connection, QString::fromUtf8(layouts::WorkersReportLayout::QuerySql));
    report.setParam(QStringLiteral("data1"), from);
    report.setParam(QStringLiteral("data2"), to);
    report.open();
    TotalsByWorker totals;
    for (bool more = report.first(); more; more = report.next()) {
        // Rows of one worker accumulate here; operator[] starts a worker it has not seen with zero
        // totals.
        Totals& worker = totals[report.text(QStringLiteral("fio"))];
        worker.quantity += report.number(QStringLiteral("kolvo"));
        worker.sum += report.number(QStringLiteral("summa"));
    }
    return totals;
}

TotalsByWorker recordTotals(db::Connection& connection, const QDate& from, const QDate& to)
{
    // Quantity is kol_vo minus brak, and the sum prices that net quantity: 12 made and 2 rejected
    // at 3,5 gives 10 and 35. The period is half-open, with from included and to excluded.
    db::Query records(
        connection,
        QStringLiteral("select p.s_caption as fio, sum(s.kol_vo - s.brak) as quantity, "
                       "sum((s.kol_vo - s.brak) * s.cena) as total from accounts_dep.smena s "
                       "join cmn_contractor.person p on p.s_code ~ '^[0-9]+$' and "
                       "p.s_code::integer = s.w_id where s.data >= :from and s.data < :to "
                       "group by p.s_caption"));
    records.setParam(QStringLiteral("from"), from);
    records.setParam(QStringLiteral("to"), to);
    records.open();
    TotalsByWorker totals;
    for (bool more = records.first(); more; more = records.next())
        totals[records.text(QStringLiteral("fio"))] = {records.number(QStringLiteral("quantity")),
                                                       records.number(QStringLiteral("total"))};
    return totals;
}

bool same(double a, double b)
{
    // Differences under half a hundredth count as equal, so 10,004 and 10 are treated as the same
    // amount and are not reported.
    return std::abs(a - b) < 0.005;
}
} // namespace

QStringList workerReportDifferences(db::Connection& connection, const QDate& from, const QDate& to)
{
    const TotalsByWorker report = reportTotals(connection, from, to);
    const TotalsByWorker records = recordTotals(connection, from, to);
    QStringList differences;
    QStringList workers = report.keys() + records.keys();
    workers.removeDuplicates();
    for (const QString& worker : workers) {
        // A worker found on only one side is compared against the zeros that value() returns, so
        // it is reported unless its totals are zero there too.
        const Totals shown = report.value(worker);
        const Totals held = records.value(worker);
        if (!same(shown.quantity, held.quantity) || !same(shown.sum, held.sum))
            differences.append(QStringLiteral("%1: report %2 pcs %3, records %4 pcs %5")
                                   .arg(worker)
                                   .arg(shown.quantity)
                                   .arg(shown.sum, 0, 'f', 2)
                                   .arg(held.quantity)
                                   .arg(held.sum, 0, 'f', 2));
    }
    return differences;
}
