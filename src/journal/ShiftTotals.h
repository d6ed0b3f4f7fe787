#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Query;
}

// What the rows of the shown shift add up to: the number of records, their
// hours and their money as the grid's sum column shows it (two decimals).
struct ShiftTotals {
    int records = 0;
    qint64 hours = 0;
    qint64 kopecks = 0; // in whole kopecks, so that many sums add up without drift

    // One more row: its hours and its sum; a null counts as nothing.
    void addRow(const QVariant& hours, const QVariant& sum);

    QString recordsText() const; // "Записей: 3"
    QString hoursText() const;   // "Часов: 14"
    QString moneyText() const;   // "Итого (р.): 162,50"
};

// The rows the query shows now, after its filter.
ShiftTotals totalsOf(const db::Query& query);
