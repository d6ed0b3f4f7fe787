#pragma once

class Spreadsheet;

#include <QString>

namespace db {
class Query;
}

// The spreadsheet list of every operation with its own single rate, whether
// it has norms or not; the search of the operations window does not apply.
namespace operations_export {

// The text of the window's XLS_Rep query.
QString listSql();

// Writes a header row and one row per operation into a new workbook and shows
// it. Returns false when no workbook could be opened; nothing is written then.
bool run(db::Query& list, Spreadsheet& sheet);

} // namespace operations_export
