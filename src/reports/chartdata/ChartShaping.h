#pragma once

#include "chartdata/OutputChart.h"

#include <QStringList>

namespace chart_data {

inline constexpr int ShownWorkers = 20;

// Every day of the period in order, the rows of a day (one per kind) added
// together and a day without rows at zero, so that the bars keep the calendar.
[[nodiscard]] std::vector<DayOutput> everyDay(const report_period::Period& period,
                                              const std::vector<DayOutput>& rows);

// The rows of one worker added together, the `shown` workers with the most
// money first (the name, then the number, deciding a tie), and one bar for all
// the others when there are any.
[[nodiscard]] std::vector<WorkerOutput> bestWorkers(const std::vector<WorkerOutput>& rows,
                                                    int shown = ShownWorkers);

// The bar captions: the name, "Остальные (N)" for the rest; namesakes get
// their numbers, so that no two bars read the same.
[[nodiscard]] QStringList workerCaptions(const std::vector<WorkerOutput>& workers);

// A worker's money as "Отчет по рабочим" prints his line: to the kopeck, an
// exact half (as the sum reads in decimal, whichever way its nearest double
// lies) away from zero.
[[nodiscard]] double roundedMoney(double money);

// The same as the worker's bar is labelled: two decimals always, the thousands
// grouped as the locale groups them ("46 026,90").
[[nodiscard]] QString moneyText(double money);

// A caption under the day bars: the bar's position and its text.
struct DayTick {
    int index = 0;
    QString text;
};

// Every day up to a fortnight, every other day up to six weeks, every Monday
// up to a quarter, else every first of a month: the bars of a long period are
// too narrow for a caption each.
[[nodiscard]] std::vector<DayTick> dayTicks(const std::vector<DayOutput>& days);

// The chart's title line: the period and the kind chosen.
[[nodiscard]] QString chartTitle(const report_period::Period& period, int kindIndex);

inline constexpr char NoOutputNote[] = "За период нет выработки.";

} // namespace chart_data
