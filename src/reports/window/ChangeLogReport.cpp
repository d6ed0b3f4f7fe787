/*
 * Turns history entries into change-log output in two shapes. reportRows expands each entry into
 * one printed-report row per change line, in the field order of fieldNames. exportTo writes one
 * spreadsheet row per entry, with its change lines joined. Both take the object and change texts
 * from history_text through objectOf and changesOf.
 */
#include "reports/ChangeLogReport.h"

#include "history/HistoryText.h"
#include "spreadsheet/Spreadsheet.h"

namespace change_log {

namespace {

QString objectOf(const HistoryEntry& entry)
{
    return history_text::objectText(entry.object, entry.objectId, entry.recordId);
}

QStringList changesOf(const HistoryEntry& entry)
{
    return history_text::changeLines(entry.object, entry.oldValues, entry.newValues);
}

} // namespace

QStringList fieldNames()
{
    // The order must match the values appended in reportRows, position by position.
    return {QStringLiteral("entry"),   QStringLiteral("at_text"),     QStringLiteral("login"),
            QStringLiteral("account"), QStringLiteral("object_text"), QStringLiteral("action_text"),
            QStringLiteral("change"),  QStringLiteral("first_line")};
}

QList<QVariantList> reportRows(const std::vector<HistoryEntry>& entries)
{
    QList<QVariantList> rows;
    for (const HistoryEntry& entry : entries) {
        QStringList lines = changesOf(entry);
        // An entry without change lines still needs one row, with an empty change.
        if (lines.isEmpty())
            lines << QString();
        // Example: an entry with three change lines gives three rows with the same entry columns
        // and first_line set to 1, 0, 0.
        bool first = true;
        for (const QString& line : lines) {
            rows.append(QVariantList{entry.id, history_text::timeText(entry.at), entry.login,
                                     entry.account, objectOf(entry),
                                     history_text::actionText(entry.action), line, first ? 1 : 0});
            first = false;
        }
    }
    return rows;
}

bool exportTo(const std::vector<HistoryEntry>& entries, Spreadsheet& sheet,
              const std::function<void(int done, int total)>& progress)
{
    // -1 from XlsOpen means no workbook, so nothing is written and progress is never called.
    if (sheet.XlsOpen(QString()) == -1)
        return false;
    const int total = int(entries.size());
    progress(0, total);
    const QString titles[] = {QStringLiteral("Время"),          QStringLiteral("Оператор"),
                              QStringLiteral("Учётная запись"), QStringLiteral("Объект"),
                              QStringLiteral("Действие"),       QStringLiteral("Изменения")};
    // Titles fill columns 1 to 6 of row 1, so data rows start at row 2.
    for (int column = 1; column <= 6; ++column)
        sheet.XlsWriteCell(1, column, 1, titles[column - 1]);
    int row = 2;
    for (const HistoryEntry& entry : entries) {
        sheet.XlsWriteCell(1, 1, row, history_text::timeText(entry.at));
        sheet.XlsWriteCell(1, 2, row, entry.login);
        sheet.XlsWriteCell(1, 3, row, entry.account);
        sheet.XlsWriteCell(1, 4, row, objectOf(entry));
        sheet.XlsWriteCell(1, 5, row, history_text::actionText(entry.action));
        // Unlike reportRows, all change lines share one cell here, and the entry id and first flag
        // are not exported.
        sheet.XlsWriteCell(1, 6, row, changesOf(entry).join(QStringLiteral("; ")));
        // row - 1 counts the entries written. With 3 entries the calls are (0,3), (1,3), (2,3) and
        // (3,3).
        progress(row - 1, total);
        ++row;
    }
    sheet.XlsSetVisible(true);
    return true;
}

} // namespace change_log
