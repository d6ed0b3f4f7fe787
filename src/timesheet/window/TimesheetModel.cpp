/*
 * Presents one shift's timesheet query as a grid of name, 31 day columns and a total, coloured
 * from the month's day kinds. setMonth stores those kinds and tells views to repaint. data then
 * sends colour and font roles for day cells through dayData, which maps a CellStyle onto Qt
 * brushes and fonts. Every other role comes from the base query model.
 */
#include "timesheet_window/TimesheetModel.h"

#include "db/Query.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

QList<ui::GridColumn> timesheetColumns()
{
    const Qt::Alignment centred = Qt::AlignCenter;
    QList<ui::GridColumn> list{{QStringLiteral("fio"), QStringLiteral("Фамилия И. О."),
                                Qt::AlignLeft | Qt::AlignVCenter, false, 0, 180}};
    // The column order fixes the indices: the name is 0, day N is column N, and the total lands at
    // 32. This matches FirstDayColumn and TotalColumn.
    for (int day = 1; day <= 31; ++day)
        list.append({QStringLiteral("d%1").arg(day), QString::number(day), centred, false, 0, 28});
    list.append({QStringLiteral("summ"), QStringLiteral("Итого"), centred, false, 0, 50});
    return list;
}

QColor columnColour(month_grid::DayColumn column)
{
    switch (column) {
    case month_grid::DayColumn::Weekend:
        return Qt::red;
    case month_grid::DayColumn::Outside:
        // Outside days use the base colour, so a value past the month's end blends into the
        // background.
        return QGuiApplication::palette().color(QPalette::Base);
    case month_grid::DayColumn::Weekday:
        break;
    }
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QFont boldFont()
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return font;
}

} // namespace

TimesheetModel::TimesheetModel(db::Query& query, QObject* parent)
    : ui::QueryModel(query, timesheetColumns(), parent)
{
    // January has 31 days, so no column starts as Outside before setMonth runs.
    m_days = month_grid::dayColumns(1, 2007);
}

void TimesheetModel::setMonth(int month, int year)
{
    m_days = month_grid::dayColumns(month, year);
    // Repaints day columns 1 through TotalColumn - 1 = 31. With no rows, only the header is
    // refreshed.
    if (rowCount() > 0)
        emit dataChanged(index(0, FirstDayColumn), index(rowCount() - 1, TotalColumn - 1));
    emit headerDataChanged(Qt::Horizontal, FirstDayColumn, TotalColumn - 1);
}

QVariant TimesheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (column == TotalColumn) {
        if (role == Qt::FontRole)
            return boldFont();
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xE1, 0xE4, 0xFF));
    }
    if (column >= FirstDayColumn && column < TotalColumn &&
        (role == Qt::ForegroundRole || role == Qt::FontRole || role == Qt::BackgroundRole)) {
        const QVariant value =
            query().valueAt(index.row(), query().fieldIndex(QStringLiteral("d%1").arg(column)));
        bool isNumber = false;
        const int hours = value.toInt(&isNumber);
        // Non-numeric text counts as 0 hours. A null value also yields 0 from toInt.
        return dayData(column, isNumber || value.isNull() ? hours : 0, role);
    }
    return ui::QueryModel::data(index, role);
}

QVariant TimesheetModel::dayData(int day, int hours, int role) const
{
    // Some examples: a weekend with 8 hours is bold but stays red. A weekday with 10 hours is bold
    // on green. A weekday with 0 hours is silver.
    const month_grid::DayColumn column = m_days[day - 1];
    const month_grid::CellStyle style = month_grid::dayCellStyle(hours, column);
    switch (role) {
    case Qt::ForegroundRole:
        switch (style.font) {
        case month_grid::FontColour::Silver:
            return QBrush(QColor(0xC0, 0xC0, 0xC0));
        case month_grid::FontColour::WindowText:
            return QBrush(QGuiApplication::palette().color(QPalette::WindowText));
        case month_grid::FontColour::Background:
            return QBrush(QGuiApplication::palette().color(QPalette::Base));
        case month_grid::FontColour::Column:
            break;
        }
        return QBrush(columnColour(column));
    case Qt::FontRole:
        return style.bold ? QVariant(boldFont()) : QVariant();
    case Qt::BackgroundRole:
        return style.moneyGreen ? QVariant(QBrush(QColor(0xC0, 0xDC, 0xC0))) : QVariant();
    default:
        return {};
    }
}

QVariant TimesheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && section >= FirstDayColumn &&
        section < TotalColumn) {
        // Outside header numbers are silver rather than the background colour, so all 31 day
        // numbers stay visible.
        const month_grid::DayColumn column = m_days[section - 1];
        if (column == month_grid::DayColumn::Outside)
            return QBrush(QColor(0xC0, 0xC0, 0xC0));
        return QBrush(columnColour(column));
    }
    return ui::QueryModel::headerData(section, orientation, role);
}
