/*
 * Runs the client's own SQL texts against the test database. The client is the TestApp connection,
 * logged in as sys, while testdb::Admin executes setup and catalogue checks directly.
 * sharedQueriesRun opens each shared query with one fixed set of parameters and checks that every
 * expected column is present. The data tests insert rows through the admin connection, query them
 * through the client, and delete them in a scope guard so the tables are emptied again. The last
 * test checks that writes to schemas outside accounts_dep fail with a permission error.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "core/DataModuleSql.h"
#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "layouts/QueryText.h"
#include "refbooks/OperationsExport.h"

#include <QScopeGuard>
#include <QtTest>

// The client's own statements run against the test database through ODBC.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The admin reset runs before the application connects, so the client sees the database as
        // the reset leaves it.
        m_admin.reset();
        m_app.connectAsSys();
    }

    void sharedQueriesRun_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("fields");
        // Every shift query must return all of these journal columns.
        const QStringList journal{
            "id",     "data",        "smena",         "i_id",       "o_id",
            "w_id",   "cena",        "fio",           "marka",      "vid",
            "nmn",    "naimen",      "kol_vo",        "brak",       "summa",
            "prize",  "color",       "time",          "ok",         "vvod",
            "id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"};
        // addRow formats the row names, giving Smena1 through Smena4.
        for (int shift = 1; shift <= 4; ++shift)
            QTest::addRow("Smena%d", shift) << sql::journalShift(shift) << journal;
        QTest::newRow("Workers") << sql::workers()
                                 << QStringList{"id", "fio", "p_id", "s_staffpos_hl"};
        QTest::newRow("Izdel") << sql::izdel() << QStringList{"marka", "id", "nom", "massa"};
        QTest::newRow("Oper") << sql::oper()
                              << QStringList{"marka", "vid", "naimen", "nmn",     "norma",
                                             "cena",  "id",  "i_id",   "oper_vid"};
        QTest::newRow("Vid_oper") << sql::vidOper() << QStringList{"id", "vid"};
        QTest::newRow("H_Tabel_2") << sql::hTabel(2) << QStringList{"fio", "w_id", "d31", "summ"};
        QTest::newRow("operations export")
            << operations_export::listSql()
            << QStringList{"marka", "vid", "naimen", "nmn", "cena", "id", "i_id", "oper_vid"};
        QTest::newRow("product mark") << sql::productMark() << QStringList{"marka"};
        QTest::newRow("operation duplicates")
            << sql::operDuplicateCount(1, 0, 1, 2) << QStringList{"cnt"};
    }
    void sharedQueriesRun()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, fields);
        db::Query q(m_app.data.ADO_DB, sql);
        // Every text gets the same parameter set, whichever of these names it actually uses.
        q.setParam("data", QDate(2024, 3, 4));
        q.setParam("ok", "ta");
        q.setParam("mnth", 3);
        q.setParam("yea", 2024);
        q.setParam("id", 1);
        q.open();
        // The message names the missing column, so a failing row shows which field a query lost.
        for (const QString& field : fields)
            QVERIFY2(q.fieldIndex(field) >= 0, qPrintable(field));
    }

    // The workshop's server holds oper.cena as a column of its own, beside smena.cena.
    void operationRateIsARealColumn()
    {
        // Reads the catalogue directly: oper.cena must be a double precision column, and the count
        // check below proves no cena_old column remains.
        QCOMPARE(m_admin
                     .scalar("select data_type from information_schema.columns where "
                             "table_schema = 'accounts_dep' and table_name = 'oper' and "
                             "column_name = 'cena'")
                     .toString(),
                 QStringLiteral("double precision"));
        QCOMPARE(m_admin
                     .scalar("select count(*) from information_schema.columns where "
                             "table_schema = 'accounts_dep' and table_name = 'oper' and "
                             "column_name = 'cena_old'")
                     .toInt(),
                 0);
    }

    void operationsExportNamesTheKind()
    {
        db::Query q(m_app.data.ADO_DB, operations_export::listSql());
        q.open();
        QVERIFY(q.locate("id", 1));
        QCOMPARE(q.text("nmn"), QStringLiteral("Готовая продукция"));
        QVERIFY(q.locate("id", 2));
        QCOMPARE(q.text("nmn"), QStringLiteral("Заготовки"));
    }

    // Another system's person whose code is no number (or too long for one)
    // matches no record; the statements that read the code as a number still run.
    void personWithACodeThatIsNoNumberMatchesNothing()
    {
        // 'A-17' is not a number and '99999999999' is above the largest 32-bit integer,
        // 2147483647.
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) values "
                     "(900, 'A-17', 'Чужой', false), (901, '99999999999', 'Длинный', false)");
        // One journal row for worker 101 on 2024-03-04, shift 1, with h_tabel hours on day 4, so
        // every checked query has data to return.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, time, ok) values (101, 1, 1, 1, 1, 0, '2024-03-04', 1, 8, 'no')");
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4) values "
                     "(101, 1, 3, 2024, 8)");
        // The guard runs when the function leaves, including an early return from a failed
        // QVERIFY, so later tests start without these rows.
        const auto cleanup = qScopeGuard([this] {
            m_admin.exec("delete from accounts_dep.h_tabel");
            m_admin.exec("delete from accounts_dep.smena");
            m_admin.exec("delete from cmn_contractor.person where id in (900, 901)");
        });
        // Two statements are built by functions, and three are report layouts stored as UTF-8
        // bytes.
        const QStringList texts{sql::journalShift(1), sql::hTabel(1),
                                QString::fromUtf8(layouts::sql::Timesheet),
                                QString::fromUtf8(layouts::sql::WorkersReport),
                                QString::fromUtf8(layouts::sql::WorkerDetail)};
        for (const QString& text : texts) {
            db::Query q(m_app.data.ADO_DB, text);
            q.setParam("data", QDate(2024, 3, 4));
            q.setParam("ok", "ta");
            q.setParam("mnth", 3);
            q.setParam("yea", 2024);
            q.setParam("data1", QDate(2024, 3, 1));
            q.setParam("data2", QDate(2024, 4, 1));
            q.open();
            // A non-empty result proves the statement ran despite the non-numeric codes; the
            // locate calls prove neither foreign person appears as fio.
            QVERIFY(!q.isEmpty());
            QVERIFY(!q.locate("fio", QStringLiteral("Чужой")));
            QVERIFY(!q.locate("fio", QStringLiteral("Длинный")));
        }
        db::Query journal(m_app.data.ADO_DB, sql::journalShift(1));
        journal.setParam("data", QDate(2024, 3, 4));
        journal.setParam("ok", "ta");
        journal.open();
        // The journal holds only the inserted row, so the foreign persons add no rows.
        QCOMPARE(journal.rowCount(), 1);
        QCOMPARE(journal.integer("w_id"), 101);
    }

    // A worker is listed once per position held today: a past position is left
    // out, two current ones give two rows, none gives an empty position.
    void workersListTodaysPositions()
    {
        m_admin.exec("insert into hrms_staffpos.staffpos(id, s_caption) values "
                     "(1, 'Сварщик'), (2, 'Маляр')");
        // Employee 1 has two open positions; employee 2 has a closed one and an open Сварщик;
        // employee 4's only position ended in 2020. The expected rows show these as workers 101,
        // 102 and 104, with 103 having no movement at all.
        m_admin.exec("insert into hrms_movement.movement(id, id_employee, id_staffpos, d_begin, "
                     "d_end) values (1, 1, 1, '2021-01-01', null), (2, 1, 2, '2021-06-01', null), "
                     "(3, 2, 2, '2018-01-01', '2019-12-31'), (4, 2, 1, '2020-01-01', null), "
                     "(5, 4, 2, '2019-01-01', '2020-12-31')");
        const auto cleanup = qScopeGuard([this] {
            m_admin.exec("delete from hrms_movement.movement");
            m_admin.exec("delete from hrms_staffpos.staffpos");
        });
        db::Query q(m_app.data.ADO_DB, sql::workers());
        q.open();
        QStringList rows;
        // Rows are numbered from 1, and goToRow returns false past the last one, which ends the
        // loop.
        for (int row = 1; q.goToRow(row); ++row)
            rows << q.text("id") + QLatin1Char(' ') + q.text("fio") + QLatin1Char(':') +
                        q.text("s_staffpos_hl");
        // Ordered by name only: one worker's positions come in any order.
        rows.sort();
        // After sorting, "Маляр" comes before "Сварщик" for worker 101, whatever order the server
        // returned.
        QCOMPARE(rows, (QStringList{"101 Иванов И.И.:Маляр", "101 Иванов И.И.:Сварщик",
                                    "102 Петров П.П.:Сварщик",
                                    "103 Сидоров С.С.:", "104 Абрамов А.А.:"}));
    }

    void writesOutsideTheWorkshopSchemaFail_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("person") << "update cmn_contractor.person set s_caption = 'x'";
        QTest::newRow("movement") << "delete from hrms_movement.movement";
        QTest::newRow("requisition") << "insert into mnf_doc.doc(id, s_number) values (1, '1')";
        QTest::newRow("product attributes") << "delete from cmn_gds_and_srv.gds_attr";
    }
    void writesOutsideTheWorkshopSchemaFail()
    {
        QFETCH(QString, sql);
        // The statement must throw; reaching QFAIL means the server accepted the write.
        db::Command command(m_app.data.ADO_DB, sql);
        try {
            command.execute();
            QFAIL("the write went through");
        } catch (const db::DatabaseError& e) {
            // Only a permission error passes, so a write that fails for another reason, such as a
            // syntax error, still fails the test.
            QVERIFY2(e.message().contains("permission denied"), qPrintable(e.message()));
        }
    }

private:
    // Declared before m_app, so the admin connection is constructed first.
    testdb::Admin m_admin;
    TestApp m_app;
};

QTEST_MAIN(TestSchema)
#include "tst_Schema.moc"
