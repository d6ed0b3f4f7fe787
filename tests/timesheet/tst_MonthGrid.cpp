/*
 * Checks the month grid's pure helpers without a GUI or a database: which column kind each day of
 * a month gets, the cell style chosen from hours and column kind, and the year list with its index
 * lookup. Each data row names the case it checks, so a failing row says which rule broke.
 */
#include "timesheet_window/MonthGrid.h"

#include <QtTest>

using month_grid::CellStyle;
using month_grid::DayColumn;
using month_grid::FontColour;

// QTest data columns hold values as QVariant, so both enums must be declared as meta-types before
// they can be used there.
Q_DECLARE_METATYPE(DayColumn)
Q_DECLARE_METATYPE(FontColour)

class TestMonthGrid : public QObject {
    Q_OBJECT
private slots:
    // Rows cover weekend detection at the start and end of a month and month lengths of 30, 31, 28
    // and 29 days. They also show that a day past the month's end is Outside rather than out of
    // range.
    void dayColumns_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("day");
        QTest::addColumn<DayColumn>("column");
        QTest::newRow("Saturday 2 March 2024") << 3 << 2024 << 2 << DayColumn::Weekend;
        QTest::newRow("Sunday 3 March 2024") << 3 << 2024 << 3 << DayColumn::Weekend;
        QTest::newRow("Monday 4 March 2024") << 3 << 2024 << 4 << DayColumn::Weekday;
        QTest::newRow("Friday 1 March 2024") << 3 << 2024 << 1 << DayColumn::Weekday;
        QTest::newRow("31 March is in March") << 3 << 2024 << 31 << DayColumn::Weekend;
        QTest::newRow("31 of a 30-day month") << 4 << 2024 << 31 << DayColumn::Outside;
        QTest::newRow("30 April 2024") << 4 << 2024 << 30 << DayColumn::Weekday;
        QTest::newRow("29 February of a leap year") << 2 << 2024 << 29 << DayColumn::Weekday;
        QTest::newRow("29 February of 2023") << 2 << 2023 << 29 << DayColumn::Outside;
        QTest::newRow("28 February 2023") << 2 << 2023 << 28 << DayColumn::Weekday;
        QTest::newRow("Sunday 1 January 2023") << 1 << 2023 << 1 << DayColumn::Weekend;
    }
    void dayColumns()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, day);
        QFETCH(DayColumn, column);
        // at(day - 1) with day 31 in April only works because dayColumns returns 31 entries for
        // every month, marking the missing days Outside.
        QCOMPARE(month_grid::dayColumns(month, year).at(day - 1), column);
    }

    // Zero is silver only on a weekday. Exactly 8 hours is bold window text on a weekday. 11 hours
    // is bold on green. A weekend or Outside column keeps the column's font, bold and green still
    // applying. 5 and -3 hours stay plain.
    void dayCellStyle_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<DayColumn>("column");
        QTest::addColumn<FontColour>("font");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("green");
        QTest::newRow("zero on a weekday is silver")
            << 0 << DayColumn::Weekday << FontColour::Silver << false << false;
        QTest::newRow("zero on a weekend stays red")
            << 0 << DayColumn::Weekend << FontColour::Column << false << false;
        QTest::newRow("zero past the month's end is invisible")
            << 0 << DayColumn::Outside << FontColour::Column << false << false;
        QTest::newRow("eight is bold black")
            << 8 << DayColumn::Weekday << FontColour::WindowText << true << false;
        QTest::newRow("eight on a weekend is bold red")
            << 8 << DayColumn::Weekend << FontColour::Column << true << false;
        QTest::newRow("overtime is bold on green")
            << 11 << DayColumn::Weekday << FontColour::Column << true << true;
        QTest::newRow("overtime on a weekend stays red")
            << 11 << DayColumn::Weekend << FontColour::Column << true << true;
        QTest::newRow("a short day is plain")
            << 5 << DayColumn::Weekday << FontColour::Column << false << false;
        QTest::newRow("a negative day is plain")
            << -3 << DayColumn::Weekend << FontColour::Column << false << false;
    }
    void dayCellStyle()
    {
        QFETCH(int, hours);
        QFETCH(DayColumn, column);
        QFETCH(FontColour, font);
        QFETCH(bool, bold);
        QFETCH(bool, green);
        const CellStyle style = month_grid::dayCellStyle(hours, column);
        QCOMPARE(style.font, font);
        QCOMPARE(style.bold, bold);
        QCOMPARE(style.moneyGreen, green);
    }

    // For a date in 2026 the list runs from 2007 to 2027, the year after: 2027 - 2007 + 1 = 21
    // entries. 2026 sits at index 2026 - 2007 = 19.
    void yearsRunThroughNextYear()
    {
        const QStringList years = month_grid::years(QDate(2026, 12, 12));
        QCOMPARE(years.first(), QStringLiteral("2007"));
        QCOMPARE(years.last(), QStringLiteral("2027"));
        QCOMPARE(years.size(), 21);
        QCOMPARE(month_grid::yearIndex(years, 2026), 19);
    }

    // For 2024 the list ends at 2025. A year before 2007 clamps to index 0, and a year after the
    // end clamps to the last index.
    void yearOutsideTheListTakesTheNearestEnd()
    {
        const QStringList years = month_grid::years(QDate(2024, 1, 1));
        QCOMPARE(month_grid::yearIndex(years, 1999), 0);
        QCOMPARE(month_grid::yearIndex(years, 2040), int(years.size()) - 1);
    }
};

QTEST_GUILESS_MAIN(TestMonthGrid)
#include "tst_MonthGrid.moc"
