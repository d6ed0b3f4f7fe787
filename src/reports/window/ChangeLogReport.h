#pragma once

#include "history/HistoryReader.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class Spreadsheet;

// "Журнал изменений" of the report window: the history's entries of a period
// made into the printed report's rows and into a workbook.
namespace change_log {

// The fields of the printed report's rows (see layouts::ChangeLogLayout).
[[nodiscard]] QStringList fieldNames();
// One row per changed value; an entry without one still gets a row.
[[nodiscard]] QList<QVariantList> reportRows(const std::vector<HistoryEntry>& entries);

// One row per entry under a header row: time, login, account, object, action
// and the changes separated by "; ", reporting each written row as (rows
// written, rows in all), and shows the workbook. False when no workbook could
// be opened; nothing is written then.
[[nodiscard]] bool exportTo(const std::vector<HistoryEntry>& entries, Spreadsheet& sheet,
                            const std::function<void(int done, int total)>& progress);

} // namespace change_log
