#pragma once

#include "period/ReportPeriod.h"

#include <QDate>
#include <QString>
#include <vector>

namespace chart_data {

// Money is the reports' sum, Σ((kol_vo − brak) × cena); quantity their good
// output, Σ(kol_vo − brak).
struct DayOutput {
    QDate day;
    double money = 0;
    double quantity = 0;
};

struct WorkerOutput {
    int workerId = 0;
    QString name;
    double money = 0;
    double quantity = 0;
    int othersCount = 0; // the bar of the rest: how many workers it stands for

    [[nodiscard]] bool isRest() const { return othersCount > 0; }
};

// What the two charts of a period and kind show.
struct OutputChart {
    report_period::Period period;
    int kindIndex = 0;                 // 0 all, 1 finished goods, 2 blanks
    std::vector<DayOutput> days;       // every day of the period, in order
    std::vector<WorkerOutput> workers; // the best by money, then the rest
    bool hasOutput = false;            // any record of the kind in the period
    QString readingNote;               // how far a standby's data reaches; empty on the primary
};

} // namespace chart_data
