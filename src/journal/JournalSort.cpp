/*
 * Maps a click on a journal column title to the next sort text, and an acceptance value to its
 * colour.
 */
#include "JournalSort.h"

std::optional<QString> nextJournalSort(int column, const QString& currentSort)
{
    // Column 12 toggles id_doc, with fio as the tie-break. A current text that contains DESC gives
    // ascending order; any other text gives descending order.
    if (column == 12) {
        return currentSort.contains(QStringLiteral("DESC"))
                   ? QStringLiteral("id_doc ASC, fio ASC")
                   : QStringLiteral("id_doc DESC, fio ASC");
    }
    QString field;
    switch (column) {
    case 0:
        field = QStringLiteral("fio");
        break;
    case 1:
        field = QStringLiteral("marka");
        break;
    case 2:
        field = QStringLiteral("vid");
        break;
    case 3:
        field = QStringLiteral("naimen");
        break;
    case 6:
        field = QStringLiteral("kol_vo");
        break;
    case 8:
        field = QStringLiteral("summa");
        break;
    case 10:
        field = QStringLiteral("ok");
        break;
    case 11:
        field = QStringLiteral("vvod");
        break;
    default:
        return std::nullopt;
    }
    // The direction flips on the whole current text. With "fio ASC" current, a click on column 8
    // gives "summa DESC". After "id_doc DESC, fio ASC" the text still contains ASC, so the result
    // is DESC again.
    return field + (currentSort.contains(QStringLiteral("ASC")) ? QStringLiteral(" DESC")
                                                                : QStringLiteral(" ASC"));
}

QColor acceptanceColour(const QString& ok)
{
    // Only exactly "ok" or "да" count as accepted. Any other text, the empty string included, is
    // red.
    if (ok == QStringLiteral("ok") || ok == QStringLiteral("да"))
        return QColor(0, 128, 0);
    return QColor(255, 0, 0);
}
