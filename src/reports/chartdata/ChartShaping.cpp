/*
 * Turns raw output rows into what the charts draw: one entry for each day of a period, the best
 * workers with the others folded into one row, their captions, rounded sums, axis ticks and the
 * title. Each function takes rows and returns new values without keeping state, so the window and
 * the printed picture shape the same data alike.
 */
#include "chartdata/ChartShaping.h"

#include "engine/ReportNumberFormat.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <map>
#include <utility>

namespace chart_data {

std::vector<DayOutput> everyDay(const report_period::Period& period,
                                const std::vector<DayOutput>& rows)
{
    std::vector<DayOutput> days;
    // An invalid period yields no days, and so does start equal to end, since the end day is
    // excluded.
    if (!period.start.isValid() || !period.end.isValid() || period.start >= period.end)
        return days;
    // From the 1st to the 8th gives 7 days, indices 0 to 6.
    const qint64 count = period.start.daysTo(period.end);
    days.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        days.push_back({period.start.addDays(i), 0, 0});
    for (const DayOutput& row : rows) {
        // Rows outside the period are dropped; several rows of one day add up in its entry.
        const qint64 i = period.start.daysTo(row.day);
        if (i < 0 || i >= count)
            continue;
        days[size_t(i)].money += row.money;
        days[size_t(i)].quantity += row.quantity;
    }
    return days;
}

std::vector<WorkerOutput> bestWorkers(const std::vector<WorkerOutput>& rows, int shown)
{
    // Keyed by id and name together, so one id under two names stays two workers, and the map
    // gives a fixed order before sorting.
    std::map<std::pair<int, QString>, WorkerOutput> byWorker;
    for (const WorkerOutput& row : rows) {
        WorkerOutput& worker = byWorker[{row.workerId, row.name}];
        worker.workerId = row.workerId;
        worker.name = row.name;
        worker.money += row.money;
        worker.quantity += row.quantity;
    }
    std::vector<WorkerOutput> workers;
    workers.reserve(byWorker.size());
    for (auto& entry : byWorker)
        workers.push_back(std::move(entry.second));
    // Money descending; equal sums fall back to name, then id, so ties always come out in one
    // order.
    std::stable_sort(workers.begin(), workers.end(),
                     [](const WorkerOutput& a, const WorkerOutput& b) {
                         if (a.money != b.money)
                             return a.money > b.money;
                         return a.name != b.name ? a.name < b.name : a.workerId < b.workerId;
                     });
    // With no more workers than shown, all are returned and no rest row is added.
    if (workers.size() <= size_t(std::max(shown, 0)))
        return workers;
    // With shown 10 and 14 workers, the last four fold into one row with othersCount 4, giving 11
    // rows.
    WorkerOutput rest;
    rest.name = QStringLiteral("Остальные");
    for (auto it = workers.begin() + shown; it != workers.end(); ++it) {
        rest.money += it->money;
        rest.quantity += it->quantity;
        ++rest.othersCount;
    }
    workers.resize(size_t(shown));
    workers.push_back(rest);
    return workers;
}

QStringList workerCaptions(const std::vector<WorkerOutput>& workers)
{
    // Counts each name among real workers; a name used more than once gets the worker number, as
    // "name (№ 12)", so the bars can be told apart.
    QHash<QString, int> uses;
    for (const WorkerOutput& worker : workers)
        if (!worker.isRest())
            ++uses[worker.name];
    QStringList captions;
    for (const WorkerOutput& worker : workers) {
        if (worker.isRest())
            captions << QStringLiteral("Остальные (%1)").arg(worker.othersCount);
        else if (uses.value(worker.name) > 1)
            captions << QStringLiteral("%1 (№ %2)").arg(worker.name).arg(worker.workerId);
        else
            captions << worker.name;
    }
    return captions;
}

double roundedMoney(double money)
{
    // The report's own rounding, so that a bar and its report line never part
    // over the last kopeck.
    return report::ReportNumberFormat::fixed(money, 2, QLatin1Char('.')).toDouble();
}

QString moneyText(double money)
{
    // Grouped and with the decimal mark of the default locale, after the same rounding the bar
    // gets.
    return QLocale().toString(roundedMoney(money), 'f', 2);
}

std::vector<DayTick> dayTicks(const std::vector<DayOutput>& days)
{
    std::vector<DayTick> ticks;
    const size_t count = days.size();
    for (size_t i = 0; i < count; ++i) {
        const QDate& day = days[i].day;
        // Up to 16 days each day is captioned, up to 45 every other day, up to 93 each Monday, and
        // beyond that the first of each month; 31 days thus get 16 ticks at indices 0, 2, …, 30.
        if (count <= 16 || (count <= 45 && i % 2 == 0))
            ticks.push_back({int(i), day.toString(QStringLiteral("dd.MM"))});
        else if (count > 45 && count <= 93 && day.dayOfWeek() == Qt::Monday)
            ticks.push_back({int(i), day.toString(QStringLiteral("dd.MM"))});
        else if (count > 93 && day.day() == 1)
            ticks.push_back({int(i), day.toString(QStringLiteral("MM.yyyy"))});
    }
    return ticks;
}

QString chartTitle(const report_period::Period& period, int kindIndex)
{
    static const char* const kinds[] = {"вся продукция", "готовая продукция", "заготовки"};
    // Any kindIndex other than 1 or 2 falls back to all products.
    const int kind = kindIndex >= 1 && kindIndex <= 2 ? kindIndex : 0;
    return report_period::title(QStringLiteral("Выработка за период с "), period) +
           QStringLiteral(", ") + QString::fromUtf8(kinds[kind]);
}

} // namespace chart_data
