/*
 * Holds the month grids' rules without any widgets: which of the 31 day columns are weekend or
 * past the month's end, how a day's hours pick its cell style, and the month and year lists.
 * TimesheetModel turns the styles into brushes, and the window fills its boxes from the lists.
 */
#include "timesheet_window/MonthGrid.h"

namespace month_grid {

namespace {
constexpr int FirstYear = 2007;
}

std::array<DayColumn, 31> dayColumns(int month, int year)
{
    const QDate first(year, month, 1);
    const int days = first.daysInMonth();
    std::array<DayColumn, 31> columns{};
    // All 31 slots are always filled, so callers can index by day minus one. In a 30-day month,
    // day 31 becomes Outside.
    for (int day = 1; day <= 31; ++day) {
        if (day > days) {
            columns[day - 1] = DayColumn::Outside;
            continue;
        }
        const int weekday = QDate(year, month, day).dayOfWeek(); // 1 Monday ... 7 Sunday
        columns[day - 1] = weekday >= 6 ? DayColumn::Weekend : DayColumn::Weekday;
    }
    return columns;
}

CellStyle dayCellStyle(int hours, DayColumn column)
{
    CellStyle style;
    // The hours decide the style. 0 greys only weekday cells. Exactly 8 is bold, with window text
    // except on weekends. Over 8 is bold on green. 1 to 7, or a negative value, keeps the default
    // style.
    if (hours == 0) {
        if (column == DayColumn::Weekday)
            style.font = FontColour::Silver;
    } else if (hours == 8) {
        style.bold = true;
        if (column != DayColumn::Weekend)
            style.font = FontColour::WindowText;
    } else if (hours > 8) {
        style.bold = true;
        style.moneyGreen = true;
    }
    return style;
}

const QStringList& monthNames()
{
    static const QStringList names{
        QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

QStringList years(const QDate& today)
{
    QStringList list;
    // Both ends are inclusive, so the list reaches one year past today's.
    for (int year = FirstYear; year <= today.year() + 1; ++year)
        list << QString::number(year);
    return list;
}

int yearIndex(const QStringList& years, int year)
{
    if (years.isEmpty())
        return -1;
    const int found = int(years.indexOf(QString::number(year)));
    if (found >= 0)
        return found;
    // When the year is not in the list, one below the first item picks item 0 and any other year
    // picks the last. This relies on the list ascending, as years() builds it.
    return year < years.first().toInt() ? 0 : int(years.size()) - 1;
}

} // namespace month_grid
