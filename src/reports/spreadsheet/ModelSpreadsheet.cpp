/*
 * Implements the Spreadsheet calls over a WorkbookModel. XlsOpen reaches the application through
 * the subclass and adds a workbook to the model. Both XlsWriteCell forms go through writeCell,
 * which checks the active workbook, the sheet, the cell and the subclass's canWriteCell before it
 * writes and counts the change. Each failure shows a message through MessageService and returns
 * -1.
 */
#include "ModelSpreadsheet.h"

#include "core/MessageService.h"

int ModelSpreadsheet::XlsOpen(const QString& fileName)
{
    if (reachApplication()) {
        m_hasApplication = true;
    } else {
        // An application reached before stays in use, so the open may still succeed.
        m_messages.showError(QStringLiteral("Невозможно открыть Microsoft Excel."),
                             QStringLiteral("Ошибка"));
    }
    // With no application ever reached, a failed reach shows two messages, the reach error and
    // then this one.
    if (!m_hasApplication || !canAddWorkbook(fileName)) {
        m_messages.showError(QStringLiteral("Ошибка открытия файла Microsoft Excel."),
                             QStringLiteral("Ошибка"));
        return -1;
    }
    m_model.add(fileName);
    return 1;
}

int ModelSpreadsheet::XlsSetVisible(bool visible)
{
    // Before any application was reached, this returns 1 without recording the flag or calling
    // visibilityChanged.
    if (!m_hasApplication)
        return 1;
    m_visible = visible;
    visibilityChanged(visible);
    return 1;
}

int ModelSpreadsheet::XlsWriteCell(int sheet, int column, int row, const QString& text)
{
    // nullopt marks the plain write, which writeCell treats differently from an all-false format.
    return writeCell(sheet, column, row, text, std::nullopt);
}

int ModelSpreadsheet::XlsWriteCell(int sheet, int column, int row, const QString& text, bool asText,
                                   bool autoFit, bool bold)
{
    return writeCell(sheet, column, row, text, CellFormat{asText, autoFit, bold});
}

int ModelSpreadsheet::writeCell(int sheet, int column, int row, const QString& text,
                                const std::optional<CellFormat>& format)
{
    // Empty text returns before any check, so it succeeds even for an invalid sheet or with no
    // workbook.
    if (text.isEmpty())
        return 1;
    const auto where = [&] {
        return QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3")
            .arg(sheet)
            .arg(column)
            .arg(row);
    };
    Workbook* book = m_model.active();
    // The sheet check needs a workbook; with none, the next check reports the general error
    // instead.
    if (book && (sheet < 1 || sheet > static_cast<int>(book->sheets.size()))) {
        m_messages.showError(where(), QStringLiteral("Ошибочный номер листа Microsoft Excel"));
        return -1;
    }
    // Without an active workbook the user has closed it during the export.
    if (!book || !Worksheet::accepts(column, row, text) || !canWriteCell()) {
        m_messages.showError(where(), QStringLiteral("Ошибка Microsoft Excel"));
        return -1;
    }
    // Sheets count from 1, so sheet 1 is sheets[0].
    Worksheet& target = book->sheets[sheet - 1];
    // The plain write touches the value only; the number format is never
    // cleared, while the bold flag is always applied.
    target.write(column, row, text, format && format->asText,
                 format ? std::optional<bool>(format->bold) : std::nullopt);
    // Fits only the column just written.
    if (format && format->autoFit)
        target.autoFit(column);
    // Each successful write counts as one change on the workbook.
    ++book->changes;
    return 1;
}
