/*
 * Tests the pure chart_data functions that turn statement rows into bars. everyDay spreads day
 * rows over the period, bestWorkers ranks workers and folds those past the top count into a rest
 * bar, and roundedMoney and moneyText round and print sums. workerCaptions, dayTicks and
 * chartTitle label the bars. Nothing here touches a database or a window. The helpers build worker
 * rows and a ranked ladder of them, and describe renders bars as text so a whole result can be
 * compared in one go.
 */
#include "chartdata/ChartShaping.h"

#include <QLocale>
#include <QScopeGuard>
#include <QtTest>

using chart_data::DayOutput;
using chart_data::WorkerOutput;

// QTest::addColumn needs the vector types declared to Qt's meta-type system.
Q_DECLARE_METATYPE(std::vector<DayOutput>)
Q_DECLARE_METATYPE(std::vector<WorkerOutput>)

namespace {

WorkerOutput worker(int id, const QString& name, double money, double quantity = 1)
{
    // The fifth member is zeroed; the bars built this way are ordinary workers in describe's
    // output.
    return {id, name, money, quantity, 0};
}

// `count` workers numbered from 1, the first earning most: 1000, 990, 980, ...
std::vector<WorkerOutput> ladder(int count)
{
    std::vector<WorkerOutput> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(worker(i, QStringLiteral("Рабочий %1").arg(i, 2, 10, QLatin1Char('0')),
                              1010 - 10 * i, i));
    return rows;
}

QString describe(const std::vector<WorkerOutput>& workers)
{
    QStringList parts;
    for (const WorkerOutput& w : workers)
        parts << QStringLiteral("%1:%2/%3%4")
                     .arg(w.isRest() ? QStringLiteral("rest") : QString::number(w.workerId))
                     .arg(w.money)
                     .arg(w.quantity)
                     .arg(w.isRest() ? QStringLiteral(" of %1").arg(w.othersCount) : QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

// How the rows of the chart statements become bars: the days of a period, the
// best workers and the rest, the captions under them.
class TestChartShaping : public QObject {
    Q_OBJECT
private slots:
    void everyDayOfThePeriodHasABar_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<std::vector<DayOutput>>("rows");
        QTest::addColumn<QString>("expected"); // day:money/quantity for each day

        // The period is half-open: from 1 to 4 March gives the three days 1, 2 and 3.
        QTest::newRow("days without rows are zero")
            << QDate(2024, 3, 1) << QDate(2024, 3, 4)
            << std::vector<DayOutput>{{QDate(2024, 3, 2), 10, 4}} << "01:0/0 02:10/4 03:0/0";
        QTest::newRow("the rows of both kinds of a day add up")
            << QDate(2024, 3, 1) << QDate(2024, 3, 3)
            << std::vector<DayOutput>{{QDate(2024, 3, 1), 10, 4}, {QDate(2024, 3, 1), 2.5, 1}}
            << "01:12.5/5 02:0/0";
        QTest::newRow("the end date is not a day of the period")
            << QDate(2024, 2, 28) << QDate(2024, 3, 1)
            << std::vector<DayOutput>{{QDate(2024, 2, 29), 7, 7}} << "28:0/0 29:7/7";
        QTest::newRow("equal dates: no days")
            << QDate(2024, 3, 1) << QDate(2024, 3, 1) << std::vector<DayOutput>{} << "";
        QTest::newRow("end before start: no days")
            << QDate(2024, 3, 5) << QDate(2024, 3, 1) << std::vector<DayOutput>{} << "";
    }
    void everyDayOfThePeriodHasABar()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(std::vector<DayOutput>, rows);
        QFETCH(QString, expected);
        QStringList days;
        // Each DayOutput printed as its day of the month, its money and its quantity.
        for (const DayOutput& day : chart_data::everyDay({start, end}, rows))
            days << QStringLiteral("%1:%2/%3")
                        .arg(day.day.toString(QStringLiteral("dd")))
                        .arg(day.money)
                        .arg(day.quantity);
        QCOMPARE(days.join(QLatin1Char(' ')), expected);
    }

    void bestWorkersAndTheRest_data()
    {
        QTest::addColumn<std::vector<WorkerOutput>>("rows");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QString>("last");

        QTest::newRow("no workers") << std::vector<WorkerOutput>{} << 0 << "";
        // The last bar is worker 3, with 1000 - 20 = 980.
        QTest::newRow("fewer than twenty: no rest") << ladder(3) << 3 << "3:980/3";
        QTest::newRow("exactly twenty: no rest") << ladder(20) << 20 << "20:810/20";
        // 21 workers give 20 bars plus a rest holding only worker 21's 800 money and 21 pieces.
        QTest::newRow("twenty-one: a rest of one") << ladder(21) << 21 << "rest:800/21 of 1";
        // 21..25 earn 800+790+780+770+760 and made 21+22+23+24+25.
        QTest::newRow("twenty-five: a rest of five") << ladder(25) << 21 << "rest:3900/115 of 5";
    }
    void bestWorkersAndTheRest()
    {
        QFETCH(std::vector<WorkerOutput>, rows);
        QFETCH(int, bars);
        QFETCH(QString, last);
        // The statement returns the workers in no particular order.
        std::reverse(rows.begin(), rows.end());
        // Called without a count, bestWorkers keeps twenty workers before the rest, as the ladder
        // rows show.
        const std::vector<WorkerOutput> best = chart_data::bestWorkers(rows);
        QCOMPARE(int(best.size()), bars);
        QCOMPARE(best.empty() ? QString() : describe({best.back()}), last);
        // The first twenty bars are workers 1 to 20 in money order despite the reversed input; the
        // bound on i skips the rest bar.
        for (size_t i = 0; i < best.size() && i < 20; ++i)
            QCOMPARE(best[i].workerId, int(i) + 1);
        double total = 0;
        double shown = 0;
        for (const WorkerOutput& row : rows)
            total += row.money;
        for (const WorkerOutput& bar : best)
            shown += bar.money;
        // The rest absorbs everyone left out, so the bars' money adds up to the input's total.
        QCOMPARE(shown, total);
    }

    // A worker has a row per kind; the ranking is by the worker's whole sum.
    void aWorkersKindsAddUpBeforeTheRanking()
    {
        const std::vector<WorkerOutput> rows = {
            worker(1, "Иванов И.И.", 60, 6), worker(2, "Петров П.П.", 100, 10),
            worker(1, "Иванов И.И.", 50, 5), worker(3, "Сидоров С.С.", 5, 1)};
        QCOMPARE(describe(chart_data::bestWorkers(rows, 2)),
                 QStringLiteral("1:110/11 2:100/10 rest:5/1 of 1"));
    }

    void equalSumsGoByName()
    {
        const std::vector<WorkerOutput> rows = {worker(7, "Яковлев Я.Я.", 10),
                                                worker(9, "Антонов А.А.", 10),
                                                worker(8, "Борисов Б.Б.", 20)};
        // Workers 9 and 7 both have 10, and the alphabetically earlier name puts 9 first although
        // 7 has the smaller id.
        QCOMPARE(describe(chart_data::bestWorkers(rows)), QStringLiteral("8:20/1 9:10/1 7:10/1"));
    }

    // A worker's rows added up give his bar; it is rounded as "Отчет по
    // рабочим" rounds his line, an exact half away from zero even where the
    // double of the sum lies just below it, and printed with two decimals.
    void workerMoneyAsTheReportRoundsIt_data()
    {
        QTest::addColumn<QList<double>>("rows");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("text"); // a blank for the locale's group separator

        // 326.985 + 143052.65 comes to 143379.63499999998 in doubles.
        QTest::newRow("a half the sum leaves just below")
            << QList<double>{326.985, 143052.65} << 143379.64 << "143 379,64";
        QTest::newRow("a half the sum leaves just above")
            << QList<double>{143379.635} << 143379.64 << "143 379,64";
        QTest::newRow("one decimal gets its zero")
            << QList<double>{10 * 4602.69} << 46026.9 << "46 026,90";
        QTest::newRow("whole roubles") << QList<double>{2000, 100} << 2100.0 << "2 100,00";
        // The literal 2.675 as a double lies just below the half and still gives 2.68. Below a
        // thousand there is no group separator.
        QTest::newRow("a half kopeck below a thousand") << QList<double>{2.675} << 2.68 << "2,68";
        QTest::newRow("tenths that do not add up in binary")
            << QList<double>{0.1, 0.2} << 0.3 << "0,30";
        QTest::newRow("below a half")
            << QList<double>{1234567.1249} << 1234567.12 << "1 234 567,12";
        // A negative exact half goes away from zero: -12.345 gives -12.35.
        QTest::newRow("more rejects than pieces") << QList<double>{-12.345} << -12.35 << "-12,35";
        // An empty sum is zero and is still printed with two decimals.
        QTest::newRow("nothing") << QList<double>{} << 0.0 << "0,00";
    }
    void workerMoneyAsTheReportRoundsIt()
    {
        QFETCH(QList<double>, rows);
        QFETCH(double, bar);
        QFETCH(QString, text);
        // The previous default locale is kept and put back by the guard so other tests are
        // unaffected, even if a check fails.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
        double money = 0;
        // Adds the rows in the given order, so the double sum is the one the data comment
        // describes.
        for (double row : rows)
            money += row;
        QCOMPARE(chart_data::roundedMoney(money), bar);
        QCOMPARE(chart_data::moneyText(money),
                 text.replace(QLatin1Char(' '), QLocale().groupSeparator()));
    }

    void captionsTellNamesakesApart()
    {
        // Two bars share a name, so each gets its number in parentheses; the unique name stays
        // plain.
        std::vector<WorkerOutput> bars = {worker(12, "Иванов И.И.", 30),
                                          worker(3, "Петров П.П.", 20),
                                          worker(40, "Иванов И.И.", 10)};
        // A default bar given a name and othersCount 17, which the captions show as "(17)".
        WorkerOutput rest;
        rest.name = QStringLiteral("Остальные");
        rest.othersCount = 17;
        bars.push_back(rest);
        QCOMPARE(chart_data::workerCaptions(bars),
                 (QStringList{"Иванов И.И. (№ 12)", "Петров П.П.", "Иванов И.И. (№ 40)",
                              "Остальные (17)"}));
    }

    void dayCaptionsThinOutOverLongPeriods_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // 1 to 17 March is 16 days, so 16 ticks with indexes 0 to 15.
        QTest::newRow("a fortnight: every day")
            << QDate(2024, 3, 1) << QDate(2024, 3, 17) << 16 << "0 01.03"
            << "15 16.03";
        // March's 31 days ticked every other day: indexes 0, 2, …, 30, which makes 16 ticks.
        QTest::newRow("a month: every other day")
            << QDate(2024, 3, 1) << QDate(2024, 4, 1) << 16 << "0 01.03"
            << "30 31.03";
        // 2024-03-01 is a Friday: the first Monday is the 4th, the last 27.05.
        QTest::newRow("a quarter: every Monday")
            << QDate(2024, 3, 1) << QDate(2024, 6, 1) << 13 << "3 04.03"
            << "87 27.05";
        QTest::newRow("a year: every month")
            << QDate(2024, 1, 1) << QDate(2025, 1, 1) << 12 << "0 01.2024"
            << "335 12.2024";
    }
    void dayCaptionsThinOutOverLongPeriods()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Without any rows, the ticks depend on the period alone.
        const auto ticks = chart_data::dayTicks(chart_data::everyDay({start, end}, {}));
        QCOMPARE(int(ticks.size()), count);
        // A tick's index is the position of its day in everyDay's list.
        QCOMPARE(QStringLiteral("%1 %2").arg(ticks.front().index).arg(ticks.front().text), first);
        QCOMPARE(QStringLiteral("%1 %2").arg(ticks.back().index).arg(ticks.back().text), last);
    }

    void titleNamesThePeriodAndTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        const QString period = QStringLiteral("Выработка за период с 01.03.2024 по 01.04.2024, ");
        QTest::newRow("all") << 0 << period + "вся продукция";
        QTest::newRow("finished goods") << 1 << period + "готовая продукция";
        QTest::newRow("blanks") << 2 << period + "заготовки";
    }
    void titleNamesThePeriodAndTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        // Kinds 0, 1 and 2 each add their own wording after the same period text.
        QCOMPARE(chart_data::chartTitle({QDate(2024, 3, 1), QDate(2024, 4, 1)}, kind), title);
    }
};

// Runs without any QApplication instance, since nothing here needs one.
QTEST_APPLESS_MAIN(TestChartShaping)
#include "tst_ChartShaping.moc"
