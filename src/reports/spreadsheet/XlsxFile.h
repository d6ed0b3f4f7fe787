#pragma once

#include <QString>

struct Workbook;

// Writes the workbook to an .xlsx file, replacing any file of that name.
// Cells with the as-text flag get the text number format "@"; other cells
// whose text is a number are stored as numbers, the rest as text. An
// auto-fitted column gets its widest value's length plus a margin as width.
[[nodiscard]] bool writeXlsxFile(const Workbook& book, const QString& path);
