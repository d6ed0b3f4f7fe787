/*
 * Runs the report SQL texts against a freshly reset test database and checks the figures they
 * compute. initTestCase seeds product 1 with a nine-decimal mass, three Резка shift records and
 * timesheet rows, then connects the app. Each test opens a db::Query on the app's connection,
 * binds the period or month parameters, and reads the result by field name. All tests share the
 * seeded rows, so changing them changes every expected figure.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "layouts/QueryText.h"
#include "reports/ProductExport.h"

#include <QtTest>

// The values the report statements compute: what a product's mass counts, how
// it is rounded, and how the printed timesheet adds a worker's shifts.
class TestReportQueries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_admin.reset();
        // Nine decimals make the rounding visible: 13 × 0.123456789 = 1.604938257 and 15 ×
        // 0.123456789 = 1.851851835.
        m_admin.exec("update accounts_dep.izdel set massa = 0.123456789 where id = 1");
        // Product 1, Резка, no colour: 15 made, 2 of them rejects, over two days.
        m_admin.exec("insert into accounts_dep.smena(w_id, o_id, i_id, cena, kol_vo, brak, data, "
                     "smena, time, ok) values "
                     "(101, 1, 1, 2, 10, 2, '2024-03-04', 1, 8, 'ok'),"
                     "(102, 1, 1, 2, 5, 0, '2024-03-05', 2, 8, 'no'),"
                     "(102, 1, 1, 2, 50, 0, '2024-03-06', 2, 8, 'no')"); // the end date: out
        // Worker 101 has two March 2024 rows (d4 8 + 4 = 12, d5 0 + 6 = 6) and worker 102 one
        // (0/8), plus an April row the March query must leave out.
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4, d5) values "
                     "(101, 1, 3, 2024, 8, 0), (101, 3, 3, 2024, 4, 6), (102, 2, 3, 2024, 0, 8),"
                     "(102, 2, 4, 2024, 7, 7)");
        m_app.connectAsSys();
    }

    void productMass_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("quantityField");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("mass");
        // Good output only: (10 − 2) + 5 = 13 pieces, and the mass is rounded to two decimals,
        // 1.604938… → 1.60.
        QTest::newRow("products report: good output, two decimals")
            << QString::fromUtf8(layouts::sql::ProductsReport) << "kolvo" << 13.0 << 1.60;
        // Rejects are counted and weighed here: 10 + 5 = 15 pieces, 1.851851… → 1.85.
        QTest::newRow("product detail: rejects weigh too")
            << QString::fromUtf8(layouts::sql::ProductDetail) << "kolvo" << 15.0 << 1.85;
        // Same 13 good pieces as the products report, but the mass is compared unrounded.
        QTest::newRow("export: good output, unrounded")
            << product_export::sql() << "kolvo" << 13.0 << 13 * 0.123456789;
    }
    void productMass()
    {
        QFETCH(QString, sql);
        QFETCH(QString, quantityField);
        QFETCH(double, quantity);
        QFETCH(double, mass);
        db::Query q(m_app.data.ADO_DB, sql);
        q.setParam("data1", QDate(2024, 3, 1));
        // data2 is exclusive: the 6 March record of 50 pieces would otherwise change every
        // quantity.
        q.setParam("data2", QDate(2024, 3, 6));
        q.open();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.number(quantityField), quantity);
        // The 1e-9 tolerance absorbs floating-point noise while still telling 1.60 from 1.6049; on
        // failure the mass is shown as text.
        QVERIFY2(qAbs(q.number("mass") - mass) < 1e-9, qPrintable(q.text("mass")));
    }

    void printedTimesheetAddsTheShiftsOfEachWorker()
    {
        db::Query q(m_app.data.ADO_DB, QString::fromUtf8(layouts::sql::Timesheet));
        q.setParam("mnth", 3);
        q.setParam("yea", 2024);
        q.open();
        QStringList rows;
        // Rows are numbered from 1, and the loop ends once goToRow returns false.
        for (int row = 1; q.goToRow(row); ++row)
            rows << QStringLiteral("%1 %2/%3").arg(q.text("fio"), q.text("sd4"), q.text("sd5"));
        QCOMPARE(rows, (QStringList{"Иванов И.И. 12/6", "Петров П.П. 0/8"}));
    }

private:
    testdb::Admin m_admin;
    TestApp m_app;
};

QTEST_MAIN(TestReportQueries)
#include "tst_ReportQueries.moc"
