/*
 * Builds the chart data for one period and kind by running two statements, the per-day and the
 * per-worker one, each through PeriodRows, which binds the period and kind filter, opens the query
 * and caches where kolvo and summa sit. The day rows become DayOutput and go to everyDay to fill
 * the calendar. The worker rows become WorkerOutput and go to bestWorkers to be ranked and folded
 * into a rest bar.
 */
#include "chartdata/OutputChartQueries.h"

#include "chartdata/ChartShaping.h"
#include "chartdata/ChartStatements.h"
#include "db/Query.h"
#include "period/PeriodQuery.h"

namespace chart_data {

namespace {

// The visible rows of a statement over the period, the kind filter applied.
class PeriodRows {
public:
    // The period and kind filter are applied before open(), and the kolvo and summa positions are
    // looked up once after it, so money() and quantity() read by position on every row.
    PeriodRows(db::Connection& connection, const char* sql, const report_period::Period& period,
               int kindIndex)
        : m_query(connection, QString::fromUtf8(sql))
    {
        report_period::applyTo(m_query, period, kindIndex);
        m_query.open();
        m_kolvo = m_query.fieldIndex(QStringLiteral("kolvo"));
        m_summa = m_query.fieldIndex(QStringLiteral("summa"));
    }

    [[nodiscard]] int count() const { return m_query.rowCount(); }
    // Looks the field up by name on each call, which suits the columns read once per row.
    [[nodiscard]] QVariant value(int row, const QString& field) const
    {
        return m_query.valueAt(row, m_query.fieldIndex(field));
    }
    [[nodiscard]] double money(int row) const
    {
        return db::variantNumber(m_query.valueAt(row, m_summa), QStringLiteral("summa"));
    }
    [[nodiscard]] double quantity(int row) const
    {
        return db::variantNumber(m_query.valueAt(row, m_kolvo), QStringLiteral("kolvo"));
    }

private:
    db::Query m_query;
    int m_kolvo = -1;
    int m_summa = -1;
};

} // namespace

OutputChart loadOutputChart(db::Connection& connection, const report_period::Period& period,
                            int kindIndex)
{
    OutputChart chart;
    chart.period = period;
    chart.kindIndex = kindIndex;

    // The statement groups by day and naimen, so one day can come back in several rows; everyDay
    // adds them together and inserts the missing days at zero.
    const PeriodRows byDay(connection, sql::OutputByDay, period, kindIndex);
    std::vector<DayOutput> dayRows;
    dayRows.reserve(size_t(byDay.count()));
    for (int row = 0; row < byDay.count(); ++row)
        dayRows.push_back({byDay.value(row, QStringLiteral("day")).toDate(), byDay.money(row),
                           byDay.quantity(row)});
    chart.days = everyDay(period, dayRows);

    // Grouped by worker, name and naimen, so a worker can have several rows; bestWorkers adds them
    // and keeps ShownWorkers (20) bars plus the rest.
    const PeriodRows byWorker(connection, sql::OutputByWorker, period, kindIndex);
    std::vector<WorkerOutput> workerRows;
    workerRows.reserve(size_t(byWorker.count()));
    for (int row = 0; row < byWorker.count(); ++row) {
        WorkerOutput worker;
        worker.workerId =
            db::variantInteger(byWorker.value(row, QStringLiteral("w_id")), QStringLiteral("w_id"));
        worker.name = db::variantText(byWorker.value(row, QStringLiteral("fio")));
        worker.money = byWorker.money(row);
        worker.quantity = byWorker.quantity(row);
        workerRows.push_back(std::move(worker));
    }
    chart.workers = bestWorkers(workerRows);
    // True when either statement returned any row, even if every sum in it is zero.
    chart.hasOutput = byDay.count() > 0 || byWorker.count() > 0;
    return chart;
}

} // namespace chart_data
