/*
 * Tests db::compareRussian on ordered pairs: for each row, first must compare below second, second
 * above first, and first equal to itself. The rows fix the rules: Cyrillic comes before Latin
 * wherever the first difference falls, and letter case is ignored until everything else ties. ё
 * sorts with е but after it when the strings are otherwise equal, and a prefix comes before the
 * longer string.
 */
#include "db/RussianOrder.h"

#include <QtTest>

// The order of names on every platform, whatever the system's collation says.
class TestRussianOrder : public QObject {
    Q_OBJECT
private slots:
    void orders_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("cyrillic before latin") << "Яковлев Я.Я."
                                               << "Abramov A.";
        QTest::newRow("cyrillic before latin further in") << "Иванов И.И."
                                                          << "Иванов I.I.";
        QTest::newRow("letter case aside") << "абрамов"
                                           << "Борисов";
        QTest::newRow("ё with е") << "ёлкин"
                                  << "Жуков";
        QTest::newRow("е before ё otherwise equal") << "Елкин"
                                                    << "Ёлкин";
        QTest::newRow("latin among themselves") << "Brown"
                                                << "o'Brien";
        QTest::newRow("shorter first") << "Иванов"
                                       << "Иванова";
        QTest::newRow("case decides last") << "Иванов"
                                           << "иванов";
    }
    void orders()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The message names the pair, so a failing row shows which strings broke the order.
        QVERIFY2(db::compareRussian(first, second) < 0, qPrintable(first + " / " + second));
        QVERIFY2(db::compareRussian(second, first) > 0, qPrintable(second + " / " + first));
        // Comparing a string with itself must give exactly 0, not just "not less".
        QCOMPARE(db::compareRussian(first, first), 0);
    }
};

QTEST_MAIN(TestRussianOrder)
#include "tst_RussianOrder.moc"
