/*
 * Lets tests close the active workbook and read its sheets, numbered from 1; with no workbook or
 * an out-of-range number, the result is null.
 */
#include "MemorySpreadsheet.h"

void MemorySpreadsheet::closeActiveWorkbook()
{
    if (const std::optional<int> index = model().activeIndex())
        editModel().close(*index);
}

const Worksheet* MemorySpreadsheet::activeSheet(int sheet) const
{
    const Workbook* book = model().active();
    if (!book || sheet < 1 || sheet > static_cast<int>(book->sheets.size()))
        return nullptr;
    return &book->sheets[sheet - 1];
}
