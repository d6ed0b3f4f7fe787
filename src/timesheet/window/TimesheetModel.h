#pragma once

#include "timesheet_window/MonthGrid.h"
#include "ui/QueryModel.h"

// One shift's month grid: the worker, the days and the total, coloured by the
// month's weekends and its end, with bold full days and green overtime.
class TimesheetModel : public ui::QueryModel {
    Q_OBJECT
public:
    explicit TimesheetModel(db::Query& query, QObject* parent = nullptr);

    // Recolours the day columns for a month.
    void setMonth(int month, int year);
    [[nodiscard]] month_grid::DayColumn dayColumn(int day) const { return m_days[day - 1]; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static constexpr int FirstDayColumn = 1;
    static constexpr int TotalColumn = 32;

private:
    [[nodiscard]] QVariant dayData(int day, int hours, int role) const;

    std::array<month_grid::DayColumn, 31> m_days{};
};
