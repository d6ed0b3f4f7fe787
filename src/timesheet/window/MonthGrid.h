#pragma once

#include <QDate>
#include <QStringList>
#include <array>

// The rules of the month grids, apart from the widgets: which day columns are
// weekends or past the month's end, and how a day cell is drawn.
namespace month_grid {

enum class DayColumn { Weekday, Weekend, Outside };

// Days 1 to 31 of the month.
[[nodiscard]] std::array<DayColumn, 31> dayColumns(int month, int year);

enum class FontColour {
    Column,     // the column's colour stays
    Silver,     // RGB C0 C0 C0
    WindowText, // the window text colour
    Background, // the grid's background: the value does not show
};

struct CellStyle {
    FontColour font = FontColour::Column;
    bool bold = false;
    bool moneyGreen = false; // background RGB C0 DC C0
};

[[nodiscard]] CellStyle dayCellStyle(int hours, DayColumn column);

// "Январь" ... "Декабрь".
[[nodiscard]] const QStringList& monthNames();

// The years the window offers: 2007 through the year after today's.
[[nodiscard]] QStringList years(const QDate& today);

// The item of the year list for a year; the nearest end of the list for a
// year outside it.
[[nodiscard]] int yearIndex(const QStringList& years, int year);

} // namespace month_grid
