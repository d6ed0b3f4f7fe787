/*
 * Lists the journal grid's fourteen columns, each with its field name, title and alignment; the
 * meaning of the remaining numbers and flags belongs to ui::GridColumn. The position in the list
 * is the model column index that other code relies on. The window puts the acceptance delegate on
 * column 10 ("ok"), and nextJournalSort maps indices such as 8 and 12 to summa and id_doc.
 */
#include "JournalColumns.h"

QList<ui::GridColumn> journalColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter; // numbers keep to the right
    // Reordering these entries would move nextJournalSort's cases and the delegate's column 10
    // onto other fields.
    return {
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), left, false, 50, 160},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), left, false, 50, 110},
        {QStringLiteral("vid"), QStringLiteral("Операция"), left, false, 50, 120},
        {QStringLiteral("nmn"), QStringLiteral("Вид"), left, false, 0, 135},
        {QStringLiteral("color"), QStringLiteral("Цвет"), centre, false, 0, 50},
        {QStringLiteral("time"), QStringLiteral("Часы"), number, false, 0, 50},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), number, false, 0, 70},
        {QStringLiteral("brak"), QStringLiteral("Брак"), number, false, 0, 50},
        {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), number, false, 0, 90, 2},
        {QStringLiteral("prize"), QStringLiteral("Премия (%)"), number, true, 0, 60},
        {QStringLiteral("ok"), QStringLiteral("OK"), centre, false, 0, 40},
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), centre, false, 0, 85},
        {QStringLiteral("id_doc"), QStringLiteral("№ ЗВП"), number, false, 0, 70},
        {QStringLiteral("correction"), QStringLiteral("Исправление"), left, false, 0, 170},
    };
}
