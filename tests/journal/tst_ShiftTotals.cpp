/*
 * Checks that ShiftTotals, fed one hours/sum pair per shown row through addRow, reports the record
 * count, total hours and money total as texts, the money with a decimal comma and two places. Each
 * data row is a list of pairs plus the three texts expected once every pair has been added.
 */
#include "journal/ShiftTotals.h"

#include <QtTest>

using Rows = QList<QPair<QVariant, QVariant>>; // hours, sum

class TestShiftTotals : public QObject {
    Q_OBJECT
private slots:
    void addsUpTheShownRows_data()
    {
        // Rows is a list of (hours, sum) pairs; both halves are QVariant so that null and text
        // values can be given as well as numbers.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("money");
        QTest::newRow("no rows") << Rows{} << "Записей: 0"
                                 << "Часов: 0"
                                 << "Итого (р.): 0,00";
        // Hours 8+4+1 give 13; sums 112.5+60+12.5 give 185,00.
        QTest::newRow("a shift") << Rows{{8, 112.5}, {4, 60.0}, {1, 12.5}} << "Записей: 3"
                                 << "Часов: 13"
                                 << "Итого (р.): 185,00";
        // A row the server sent without hours or sum is still a record.
        QTest::newRow("nulls count as records only")
            << Rows{{QVariant(), QVariant()}, {2, 0.3}} << "Записей: 2"
            << "Часов: 2"
            << "Итого (р.): 0,30";
        // More rejects than pieces: a negative sum takes its part.
        QTest::newRow("a negative sum") << Rows{{1, -12.5}, {3, 20.0}} << "Записей: 2"
                                        << "Часов: 4"
                                        << "Итого (р.): 7,50";
        // 123456789.99 plus 0.01 must come to exactly 123456790,00.
        QTest::newRow("large sums keep their kopecks")
            << Rows{{8, 123456789.99}, {8, 0.01}} << "Записей: 2"
            << "Часов: 16"
            << "Итого (р.): 123456790,00";
        // Hours come as whole numbers or, from some drivers, as text.
        QTest::newRow("hours as text")
            << Rows{{QStringLiteral("7"), QStringLiteral("10.25")}} << "Записей: 1"
            << "Часов: 7"
            << "Итого (р.): 10,25";
    }
    void addsUpTheShownRows()
    {
        QFETCH(Rows, rows);
        ShiftTotals totals;
        // Pairs are added in list order, and only then are the three texts read.
        for (const auto& [hours, sum] : rows)
            totals.addRow(hours, sum);
        QTEST(totals.recordsText(), "records");
        QTEST(totals.hoursText(), "hours");
        QTEST(totals.moneyText(), "money");
    }
};

QTEST_APPLESS_MAIN(TestShiftTotals)
#include "tst_ShiftTotals.moc"
