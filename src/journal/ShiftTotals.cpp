/*
 * Adds up the rows a shift query currently shows, after its filter, into a record count, whole
 * hours and kopecks, and formats each total as a line of text; totalsOf passes every row's time
 * and summa values to addRow.
 */
#include "ShiftTotals.h"

#include "db/Query.h"
#include "rules/NumberFormat.h"

#include <cmath>

void ShiftTotals::addRow(const QVariant& rowHours, const QVariant& sum)
{
    ++records;
    if (!rowHours.isNull())
        hours += qRound64(rowHours.toDouble());
    if (!sum.isNull())
        kopecks += std::llround(sum.toDouble() * 100);
}

QString ShiftTotals::recordsText() const
{
    return QStringLiteral("Записей: %1").arg(records);
}

QString ShiftTotals::hoursText() const
{
    return QStringLiteral("Часов: %1").arg(hours);
}

QString ShiftTotals::moneyText() const
{
    return QStringLiteral("Итого (р.): %1")
        .arg(rules::formatFixed(static_cast<double>(kopecks) / 100, 2));
}

ShiftTotals totalsOf(const db::Query& query)
{
    ShiftTotals totals;
    const int hoursColumn = query.fieldIndex(QStringLiteral("time"));
    const int sumColumn = query.fieldIndex(QStringLiteral("summa"));
    for (int row = 0; row < query.rowCount(); ++row)
        totals.addRow(query.valueAt(row, hoursColumn), query.valueAt(row, sumColumn));
    return totals;
}
