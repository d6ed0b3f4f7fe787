/*
 * Turns an in-memory Workbook into an .xlsx file through libxlsxwriter. writeXlsxFile hands the
 * narrowed path to writeWorkbook, which opens the file handle and builds the shared cell formats
 * once. It then writes each Worksheet as a sheet numbered from 1: all of its cells first, then the
 * widths of its auto-fitted columns. Any failing libxlsxwriter call stops the write, and on
 * failure a file that did not exist before is removed.
 */
#include "XlsxFile.h"

#include "CellNumber.h"
#include "WorkbookModel.h"

#include "core/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <xlsxwriter.h>

namespace {

// Room for the cell padding and a bold face beside the characters themselves.
constexpr double widthMargin = 2;
// Caps the width given to worksheet_set_column. Example: 10 characters give 12, while 300 give
// 255.
constexpr double widestColumn = 255;

struct WorkbookFree {
    // Frees a workbook dropped without workbook_close, as on each early return of writeWorkbook.
    void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

// The formats of one file: none, text, bold, bold text.
class CellFormats {
public:
    // Holds raw pointers made by book; it is only used while the handle in writeWorkbook lives.
    explicit CellFormats(lxw_workbook* book)
    {
        m_text = workbook_add_format(book);
        format_set_num_format(m_text, "@");
        m_bold = workbook_add_format(book);
        format_set_bold(m_bold);
        m_boldText = workbook_add_format(book);
        format_set_num_format(m_boldText, "@");
        format_set_bold(m_boldText);
    }

    lxw_format* of(const SheetCell& cell) const
    {
        if (cell.asText)
            return cell.bold ? m_boldText : m_text;
        // A null format leaves the cell in the default style.
        return cell.bold ? m_bold : nullptr;
    }

private:
    lxw_format* m_text = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_boldText = nullptr;
};

bool writeCell(lxw_worksheet* sheet, int column, int row, const SheetCell& cell,
               const CellFormats& formats)
{
    // The model counts from 1 and libxlsxwriter from 0: cell (column 3, row 2) is written at row
    // index 1, column index 2.
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(column - 1);
    lxw_format* format = formats.of(cell);
    // As-text cells are always written as strings; other cells become numbers only when cellNumber
    // yields a value.
    if (!cell.asText) {
        if (const std::optional<double> number = cellNumber(cell.text))
            return worksheet_write_number(sheet, r, c, *number, format) == LXW_NO_ERROR;
    }
    return worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), format) ==
           LXW_NO_ERROR;
}

bool writeSheet(lxw_worksheet* sheet, const Worksheet& source, const CellFormats& formats)
{
    for (const auto& [place, cell] : source.cells()) {
        if (!writeCell(sheet, place.first, place.second, cell, formats))
            return false;
    }
    for (const auto& [column, characters] : source.fittedColumns()) {
        const auto c = static_cast<lxw_col_t>(column - 1);
        // characters is the snapshot taken by Worksheet::autoFit, so writes made after the last
        // autoFit do not change it.
        const double width = std::min(characters + widthMargin, widestColumn);
        if (worksheet_set_column(sheet, c, c, width, nullptr) != LXW_NO_ERROR)
            return false;
    }
    return true;
}

bool writeWorkbook(const Workbook& book, const QByteArray& fileName)
{
    WorkbookHandle file(workbook_new(fileName.constData()));
    if (!file)
        return false;
    const CellFormats formats(file.get());
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const QByteArray name = QStringLiteral("Лист%1").arg(i + 1).toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(file.get(), name.constData());
        // Returning here drops the handle, which frees the workbook without writing the file.
        if (!sheet || !writeSheet(sheet, book.sheets[i], formats))
            return false;
    }
    // Closing writes the file and frees the workbook whatever the outcome.
    return workbook_close(file.release()) == LXW_NO_ERROR;
}

} // namespace

bool writeXlsxFile(const Workbook& book, const QString& path)
{
    const bool existed = QFileInfo::exists(path);
    // existed is read before writing, so a failure removes only a file this call created.
    if (writeWorkbook(book, narrowFileName(path)))
        return true;
    // No half-written or empty book is left under a name the user is told of.
    if (!existed)
        QFile::remove(path);
    return false;
}
