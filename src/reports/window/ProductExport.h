#pragma once

#include <QString>
#include <functional>

class Spreadsheet;

namespace db {
class Query;
}

// The output by product of a period, written cell by cell to a new workbook.
namespace product_export {

// The statement of the export query XLS_Rep, with the parameters data1 and data2.
[[nodiscard]] QString sql();

// The operation cell: the type's name with the colour note of its colour code.
[[nodiscard]] QString operationText(const QString& vid, int color);

// Writes the open query's visible rows under a header row, reporting each
// written row as (rows written, rows in all), and shows the workbook. Returns
// false when no workbook could be opened; nothing is written then.
[[nodiscard]] bool run(const db::Query& rows, Spreadsheet& sheet,
                       const std::function<void(int done, int total)>& progress);

} // namespace product_export
