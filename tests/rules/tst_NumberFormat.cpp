/*
 * Checks the shared number and date formats. Halves round to even at a given number of decimals,
 * and decimal halves are judged as written rather than by their binary value. Numbers are written
 * in a general form with a comma for display and a point for SQL, or with fixed decimals for
 * money. Dates are written day first. Text is read with either a comma or a point.
 */
#include "rules/NumberFormat.h"

#include <QtTest>

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and a negative half does
        // the same.
        QTest::newRow("half down to even") << 2.5 << 0 << 2.0;
        QTest::newRow("half up to even") << 3.5 << 0 << 4.0;
        QTest::newRow("negative half") << -2.5 << 0 << -2.0;
        // 0.125 is exact in binary and rounds down to the even 0.12, while 0.135 goes up to 0.14.
        QTest::newRow("0.125 to 2") << 0.125 << 2 << 0.12;
        QTest::newRow("0.135 to 2") << 0.135 << 2 << 0.14;
        // 2.675 is stored slightly below the half, yet it is expected to round as the decimal half
        // it is written as, giving 2.68.
        QTest::newRow("2.675 is a decimal half") << 2.675 << 2 << 2.68;
        QTest::newRow("rate 4 decimals") << 12.34565 << 4 << 12.3456;
        QTest::newRow("not a half") << 1.23456789 << 4 << 1.2346;
        // The float product comes out slightly off 24; at four decimals it must read as exactly
        // 24.
        QTest::newRow("single precision product")
            << double(float(10.0f) * 2.0f * 1.2f) << 4 << 24.0;
        // A tiny negative value rounds to zero at two decimals.
        QTest::newRow("zero stays zero") << -0.00001 << 2 << 0.0;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(rules::roundHalfEven(value, decimals), rounded);
    }

    void writesGeneralFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("sql");
        // Each row gives the display text with a comma and the SQL text with a point for the same
        // value.
        QTest::newRow("whole") << 24.0 << "24"
                               << "24";
        QTest::newRow("fraction") << 12.5 << "12,5"
                                  << "12.5";
        QTest::newRow("four decimals") << 0.1234 << "0,1234"
                                       << "0.1234";
        QTest::newRow("negative") << -3.75 << "-3,75"
                                  << "-3.75";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        // At most 15 significant digits are written, and very small or very large values never
        // switch to an exponent.
        QTest::newRow("15 significant") << 1.0 / 3.0 << "0,333333333333333"
                                        << "0.333333333333333";
        QTest::newRow("small") << 0.00005 << "0,00005"
                               << "0.00005";
        QTest::newRow("large") << 123456789012.5 << "123456789012,5"
                               << "123456789012.5";
    }
    void writesGeneralFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, display);
        QFETCH(QString, sql);
        QCOMPARE(rules::formatGeneral(value), display);
        QCOMPARE(rules::formatSqlNumber(value), sql);
    }

    void writesMoneyWithFixedDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Fixed decimals keep trailing zeros and never group thousands.
        QTest::newRow("trailing zero kept") << 1161.3 << 2 << "1161,30";
        QTest::newRow("whole") << 40.0 << 2 << "40,00";
        QTest::newRow("no grouping") << 1234567.5 << 2 << "1234567,50";
        QTest::newRow("negative") << -3.25 << 2 << "-3,25";
        // A negative value that rounds to zero is written without a minus sign.
        QTest::newRow("rounds to zero") << -0.001 << 2 << "0,00";
        QTest::newRow("no decimals") << 7.0 << 0 << "7";
    }
    void writesMoneyWithFixedDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(rules::formatFixed(value, decimals), text);
    }

    void writesDatesDayFirst()
    {
        // Day and month are zero-padded and joined by points, day first.
        QCOMPARE(rules::formatDate(QDate(2024, 3, 2)), QStringLiteral("02.03.2024"));
        QCOMPARE(rules::formatDate(QDate(2021, 12, 31)), QStringLiteral("31.12.2021"));
    }

    void readsCommaOrPoint()
    {
        // Unlike the field readers, parseDecimal accepts a minus sign. It trims blanks and gives
        // no value for empty text, two separators, inf or nan.
        QCOMPARE(rules::parseDecimal("2,5"), std::optional<double>(2.5));
        QCOMPARE(rules::parseDecimal(" 10.25 "), std::optional<double>(10.25));
        QCOMPARE(rules::parseDecimal("-3"), std::optional<double>(-3));
        QVERIFY(!rules::parseDecimal(""));
        QVERIFY(!rules::parseDecimal("1,2,3"));
        QVERIFY(!rules::parseDecimal("inf"));
        QVERIFY(!rules::parseDecimal("nan"));
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_NumberFormat.moc"
