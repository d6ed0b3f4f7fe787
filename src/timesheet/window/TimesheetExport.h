#pragma once

#include <functional>

class Spreadsheet;

namespace db {
class Query;
}

// The month hour timesheet, all shifts added per worker name, written cell by
// cell to a new workbook that stays hidden until it is full.
namespace timesheet_export {

// Writes the open query's rows (fio, sd1 ... sd31) under the two header rows,
// reporting each written row as (rows written, rows in all), and shows the
// workbook. Returns false when no workbook could be opened; nothing is written then.
[[nodiscard]] bool run(const db::Query& rows, int month, int year, Spreadsheet& sheet,
                       const std::function<void(int done, int total)>& progress);

} // namespace timesheet_export
