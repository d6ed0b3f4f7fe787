/*
 * Copies a month's timesheet query into a spreadsheet: the title and header rows, then one sheet
 * row per query row with its 31 day values and their sum. The sheet stays hidden while cells are
 * written and is shown only at the end. The progress callback runs once before any row and once
 * after each row.
 */
#include "timesheet_window/TimesheetExport.h"

#include "db/Query.h"
#include "spreadsheet/Spreadsheet.h"
#include "timesheet_window/MonthGrid.h"

#include <array>

namespace timesheet_export {

bool run(const db::Query& rows, int month, int year, Spreadsheet& sheet,
         const std::function<void(int done, int total)>& progress)
{
    if (sheet.XlsOpen(QString()) == -1)
        return false;
    sheet.XlsSetVisible(false);
    const int total = rows.rowCount();
    progress(0, total);

    sheet.XlsWriteCell(
        1, 1, 1, month_grid::monthNames().at(month - 1) + QLatin1Char(' ') + QString::number(year),
        true, true, true);
    sheet.XlsWriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int day = 1; day <= 31; ++day)
        sheet.XlsWriteCell(1, day + 1, 2, QString::number(day), false, true, true);
    sheet.XlsWriteCell(1, 33, 2, QStringLiteral("Итого"), true, true, true);

    const int fio = rows.fieldIndex(QStringLiteral("fio"));
    // Field positions are looked up once, not per cell. Days 1 to 31 map to the fields sd1 to
    // sd31.
    std::array<int, 31> dayFields{};
    for (int day = 1; day <= 31; ++day)
        dayFields[day - 1] = rows.fieldIndex(QStringLiteral("sd%1").arg(day));
    for (int i = 0; i < total; ++i) {
        // Data starts below the two header rows, so query row 0 lands on sheet row 3.
        const int r = i + 3;
        sheet.XlsWriteCell(1, 1, r, db::variantText(rows.valueAt(i, fio)), true, true, false);
        qint64 sum = 0;
        for (int day = 1; day <= 31; ++day) {
            const qint64 hours =
                db::variantInteger(rows.valueAt(i, dayFields[day - 1]), QStringLiteral("sd"));
            sheet.XlsWriteCell(1, day + 1, r, QString::number(hours), false, true, false);
            sum += hours;
        }
        sheet.XlsWriteCell(1, 33, r, QString::number(sum), false, true, false);
        progress(i + 1, total);
    }
    sheet.XlsSetVisible(true);
    return true;
}

} // namespace timesheet_export
