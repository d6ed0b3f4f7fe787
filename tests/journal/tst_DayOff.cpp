/*
 * Checks the day-off rules of day_off with three data-driven tables. The first covers what the
 * mark becomes when the journal returns to today, the second what it becomes when a date is
 * chosen, and the third whether a record dated one day counts as a day off, given the journal's
 * date and its mark. Each row feeds dates or a Mark of checked and byHand into one free function
 * and compares the result with the expected columns.
 */
#include "journal/DayOff.h"

#include <QtTest>

namespace {
// Friday 1 March 2024 through Tuesday 5 March 2024, so every weekend case rests on the real
// weekdays of these dates.
const QDate friday(2024, 3, 1);
const QDate saturday(2024, 3, 2);
const QDate sunday(2024, 3, 3);
const QDate monday(2024, 3, 4);
const QDate tuesday(2024, 3, 5);
} // namespace

// When "Выходной" is checked, and when a record is priced as of a day off.
class TestDayOff : public QObject {
    Q_OBJECT
private slots:
    // Coming back to today: a holiday checked by hand holds, the journal's own
    // mark (or one the operator took off) follows the day.
    void markAfterComingBack_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("byHandAfter");
        // Across these rows only a mark that is both checked and set by hand keeps its value;
        // every other start ends as today's chosen mark, which is checked on a weekend and never
        // by hand.
        QTest::newRow("a Saturday's own mark, back to a Monday")
            << true << false << monday << false << false;
        QTest::newRow("a Saturday's own mark, back to a Sunday")
            << true << false << sunday << true << false;
        QTest::newRow("a holiday checked by hand, back to a weekday")
            << true << true << tuesday << true << true;
        QTest::newRow("a holiday checked by hand, back to a Saturday")
            << true << true << saturday << true << true;
        // Unchecked by hand does not hold either: back on a Saturday the weekend checks it again,
        // now as the journal's own mark.
        QTest::newRow("unchecked by hand, back to a Saturday")
            << false << true << saturday << true << false;
        QTest::newRow("unchecked by hand, back to a weekday")
            << false << true << monday << false << false;
        QTest::newRow("nothing checked, back to a weekday")
            << false << false << friday << false << false;
    }
    void markAfterComingBack()
    {
        QFETCH(bool, checked);
        QFETCH(bool, byHand);
        QFETCH(QDate, today);
        // The braces build the Mark in field order, checked first, then byHand.
        const day_off::Mark after = day_off::returnedTo(today, {checked, byHand});
        QTEST(after.checked, "checkedAfter");
        QTEST(after.byHand, "byHandAfter");
    }

    // Choosing a date sets the mark by the day alone, whatever it was before.
    void markOfAChosenDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Friday") << friday << false;
        QTest::newRow("Saturday") << saturday << true;
        QTest::newRow("Sunday") << sunday << true;
        QTest::newRow("Monday") << monday << false;
    }
    void markOfAChosenDate()
    {
        QFETCH(QDate, date);
        const day_off::Mark mark = day_off::chosen(date);
        QTEST(mark.checked, "checked");
        QVERIFY(!mark.byHand);
    }

    void recordOnDayOff_data()
    {
        QTest::addColumn<QDate>("record");
        QTest::addColumn<QDate>("journal");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("dayOff");
        // For the journal's own date the mark decides; for any other date only the record's
        // weekday decides, so a holiday mark reaches no other day.
        QTest::newRow("the journal's weekday") << monday << monday << false << false;
        QTest::newRow("the journal's weekday, a holiday") << monday << monday << true << true;
        QTest::newRow("the journal's Saturday") << saturday << saturday << true << true;
        QTest::newRow("the journal's Saturday, worked as a weekday")
            << saturday << saturday << false << false;
        QTest::newRow("a Saturday, the journal on a weekday")
            << saturday << monday << false << true;
        QTest::newRow("a Sunday, the journal on a holiday") << sunday << monday << true << true;
        QTest::newRow("a Friday, the journal on a Saturday") << friday << saturday << true << false;
        QTest::newRow("a Tuesday, the journal on a holiday") << tuesday << monday << true << false;
        // An invalid journal date gives no day off even with the mark set, so the mark counts only
        // once a date is listed.
        QTest::newRow("no journal date yet") << monday << QDate() << true << false;
    }
    void recordOnDayOff()
    {
        QFETCH(QDate, record);
        QFETCH(QDate, journal);
        QFETCH(bool, mark);
        QTEST(day_off::recordOnDayOff(record, journal, mark), "dayOff");
    }
};

QTEST_MAIN(TestDayOff)
#include "tst_DayOff.moc"
