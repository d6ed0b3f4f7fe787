/*
 * Checks the chart data against the demo workshop. initTestCase loads the demo seed through psql,
 * reads today's date from the server and opens a client connection as sys. For each kind choice
 * and two periods, loadOutputChart on that client is compared with day and worker sums computed
 * separately in SQL on the administrative connection. A month of the demo is also drawn offscreen,
 * and its colours are counted.
 */
#include "HostTool.h"
#include "TestDatabase.h"
#include "chart/ChartPicture.h"
#include "chart/OutputCharts.h"
#include "chartdata/OutputChartQueries.h"
#include "db/Query.h"

#include <QApplication>
#include <QtTest>

namespace {

// A row of sums: of a day or of a worker, whose number is the key.
struct Sums {
    // A worker's number, or 0 for a day row.
    int key = 0;
    double money = 0;
    double quantity = 0;
};

QString isoDate(const QDate& date)
{
    // ISO dates such as 2024-03-01 serve as SQL date literals.
    return date.toString(Qt::ISODate);
}

// The kind choice of the report window as plain SQL on the operation's kind.
QString kindCondition(int kindIndex)
{
    // Index 1 keeps operations whose naimen is 0, index 2 keeps the others, and any other index
    // adds no condition.
    switch (kindIndex) {
    case 1:
        return QStringLiteral(" and o.naimen = 0");
    case 2:
        return QStringLiteral(" and o.naimen <> 0");
    default:
        return {};
    }
}

bool near(double actual, double expected)
{
    // Relative tolerance of 1e-6 of the expected value, never less than 1e-6 absolute: an expected
    // 1000 allows 0.001.
    return qAbs(actual - expected) <= 1e-6 * qMax(1.0, qAbs(expected));
}

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    // Only pixels exactly equal to the colour count, so antialiased edges are left out.
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted;
    return count;
}

} // namespace

// The chart sums on the demo workshop against the same sums computed apart in
// SQL, for each kind choice.
class TestOutputChartQueries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const HostToolRun seed =
            runHostTool(QStringLiteral(PIECEWORK_SOURCE_DIR "/scripts/pg"),
                        {QStringLiteral("psql"), hostPath(testdb::host()), QStringLiteral("-q"),
                         QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-f"),
                         QStringLiteral(PIECEWORK_SOURCE_DIR "/db/demo/seed.sql")},
                        240000);
        // Stops the case with the tool's error output when the seed fails.
        QVERIFY2(seed.succeeded(), seed.errors.constData());
        // The periods are built from the server's date, so the chart and the reference SQL agree
        // on today.
        m_today = m_admin.scalar(QStringLiteral("select current_date")).toDate();
        QVERIFY(m_today.isValid());
        // The chart reads on this client while the reference sums use m_admin.
        testdb::openAs(m_client, testdb::sysParams());
    }

    void sumsMatchTheRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fromDaysAgo");
        QTest::addColumn<int>("toDaysAgo");
        const char* kinds[] = {"all", "finished goods", "blanks"};
        for (int kind = 0; kind <= 2; ++kind) {
            // A 30-day span ending ten days ago, and a span from 100 days ago to tomorrow that
            // includes today since the end is exclusive.
            QTest::addRow("%s, a month", kinds[kind]) << kind << 40 << 10;
            QTest::addRow("%s, the whole demo", kinds[kind]) << kind << 100 << -1;
        }
    }
    void sumsMatchTheRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, fromDaysAgo);
        QFETCH(int, toDaysAgo);
        const report_period::Period period{m_today.addDays(-fromDaysAgo),
                                           m_today.addDays(-toDaysAgo)};
        const chart_data::OutputChart chart = chart_data::loadOutputChart(m_client, period, kind);
        QVERIFY(chart.hasOutput);

        // The half-open period and the kind as one from/where fragment, shared by both reference
        // statements.
        const QString records =
            QStringLiteral("accounts_dep.smena s join accounts_dep.oper o on o.id = s.o_id "
                           "where s.data >= '%1' and s.data < '%2'%3")
                .arg(isoDate(period.start), isoDate(period.end), kindCondition(kind));
        const std::vector<Sums> days = sumsOf(
            QStringLiteral("select d::date, coalesce(sum((s.kol_vo - s.brak) * s.cena), 0), "
                           "coalesce(sum(s.kol_vo - s.brak), 0) from generate_series('%1'::date, "
                           "'%2'::date - 1, '1 day') d left join (select s.* from %3) s on "
                           "s.data = d group by d order by d")
                .arg(isoDate(period.start), isoDate(period.end), records));
        QCOMPARE(chart.days.size(), days.size());
        for (size_t i = 0; i < days.size(); ++i) {
            // The chart's days run one after another from the period's start.
            QCOMPARE(chart.days[i].day, period.start.addDays(qint64(i)));
            QVERIFY2(near(chart.days[i].money, days[i].money),
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(isoDate(chart.days[i].day))
                                    .arg(chart.days[i].money)
                                    .arg(days[i].money)));
            QVERIFY(near(chart.days[i].quantity, days[i].quantity));
        }

        // Each worker's sums, most money first; the name decides a tie.
        const std::vector<Sums> workers =
            sumsOf(QStringLiteral("select s.w_id, sum((s.kol_vo - s.brak) * s.cena) m, "
                                  "sum(s.kol_vo - s.brak) from %1 group by s.w_id order by m desc, "
                                  "(select p.s_caption from cmn_contractor.person p where "
                                  "p.s_code::int = s.w_id)")
                       .arg(records));
        // Without more than twenty workers there would be no rest bar to check.
        QVERIFY2(workers.size() > 20, "the demo has more than twenty workers in the period");
        // Twenty best workers plus one rest bar.
        QCOMPARE(chart.workers.size(), size_t(21));
        Sums rest;
        // Workers past the twentieth are summed here to check the rest bar.
        for (size_t i = 0; i < workers.size(); ++i) {
            if (i < 20) {
                QCOMPARE(chart.workers[i].workerId, workers[i].key);
                QVERIFY(near(chart.workers[i].money, workers[i].money));
                QVERIFY(near(chart.workers[i].quantity, workers[i].quantity));
            } else {
                rest.money += workers[i].money;
                rest.quantity += workers[i].quantity;
            }
        }
        // The rest counts every worker beyond the first twenty.
        QCOMPARE(chart.workers.back().othersCount, int(workers.size()) - 20);
        QVERIFY(near(chart.workers.back().money, rest.money));
        QVERIFY(near(chart.workers.back().quantity, rest.quantity));
    }

    // The month's picture drawn offscreen: money bars, the quantity line and the rest's bar.
    void aMonthOfTheDemoDraws()
    {
        const chart_data::OutputChart chart =
            chart_data::loadOutputChart(m_client, {m_today.addDays(-40), m_today.addDays(-10)}, 0);
        const QImage image = chart_picture::image(chart);
        // The picture always has the logical size, whatever the screen.
        QCOMPARE(image.size(), chart_picture::LogicalSize);
        QVERIFY(pixelsOf(image, output_chart::MoneyColor) > 10000);
        QVERIFY(pixelsOf(image, output_chart::QuantityColor) > 100);
        // The demo month has more than twenty workers, so the rest colour appears.
        QVERIFY(pixelsOf(image, output_chart::RestColor) > 1000);
    }

private:
    // The rows of a statement as sums: the key (a worker's number; a date reads
    // as 0), the money and the quantity.
    std::vector<Sums> sumsOf(const QString& sql)
    {
        // Runs on the administrative connection, separate from the chart's client.
        db::Query query(m_admin.connection, sql);
        query.open();
        std::vector<Sums> rows;
        for (int row = 0; row < query.rowCount(); ++row)
            rows.push_back({query.valueAt(row, 0).toInt(), query.valueAt(row, 1).toDouble(),
                            query.valueAt(row, 2).toDouble()});
        return rows;
    }

    // Used for the seed's date and for the reference sums.
    testdb::Admin m_admin;
    // The connection the chart code reads on.
    db::Connection m_client;
    QDate m_today;
};

QTEST_MAIN(TestOutputChartQueries)
#include "tst_OutputChartQueries.moc"
