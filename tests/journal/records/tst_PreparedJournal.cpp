/*
 * Checks that statements run with setPrepared(true) return, value for value and type for type,
 * what the same text returns when sent unprepared. The statements covered are the journal's
 * per-shift query, the worker, product and operation lists, and the editor's queries. initTestCase
 * loads one fixture through the admin connection and opens m_connection once, so every data row of
 * sameRowsAsSentEachTime shares that session and the data left by earlier rows. Each row's pair of
 * queries is compared on the first open, on a reopen, and after the admin connection changes
 * records and a lot. A separate test opens its own connection and reads pg_prepared_statements to
 * count what the server holds.
 */
#include "EditorData.h"
#include "TestDatabase.h"
#include "core/DataModuleSql.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "records/EditorSql.h"

#include <QtTest>

using Params = QHash<QString, QVariant>;
Q_DECLARE_METATYPE(Params)

namespace {

// Every value with its type, so that a prepared run handing back a number as
// text (or a date as a timestamp) shows.
QStringList contentsOf(const db::Query& query)
{
    // The first line holds the column names joined by '|', so a difference in columns or their
    // order also fails the comparison; every later line is one row.
    QStringList lines{query.fieldNames().join(u'|')};
    for (int row = 0; row < query.rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < query.fieldNames().size(); ++column) {
            const QVariant value = query.valueAt(row, column);
            // Each cell becomes "type:value"; a null cell gives its type name followed by ":null".
            // Two results that print the same text but carry different variant types therefore
            // still differ.
            values << QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()),
                                                  value.isNull() ? QStringLiteral("null")
                                                                 : value.toString());
        }
        lines << values.join(u'|');
    }
    return lines;
}

} // namespace

// The journal's and the editor's statements kept prepared on the connection
// give what the same statements sent as text each time give, on their first
// run, on the runs after, and after the data changed in between.
class TestPreparedJournal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // reset runs once for the whole class here, not once per test, so the updates made inside
        // sameRowsAsSentEachTime pile up from one data row to the next.
        m_admin.reset();
        addEditorFixture(m_admin);
        // Monday 4 March 2024: records in every shift, accepted and not, one
        // with a material line, one with a brigade member.
        m_admin.exec(
            "insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
            "smena, color, time, vvod, ok, prize, id_doc, id_doc_item) values "
            "(500, 102, 1, 1, 12.5, 8, 1, '2024-03-04', 1, 0, 8, '2024-03-04 09:00', 'no', 0, 1, "
            "100),"
            "(501, 101, 2, 2, 3.75, 20, 0, '2024-03-04', 1, 1, 4, '2024-03-04 09:05', 'ok', 10, "
            "0, 0),"
            "(502, 103, 1, 3, 10, 5, 0, '2024-03-04', 2, 0, 6, '2024-03-04 17:00', 'no', 0, 0, 0),"
            "(503, 104, 2, 1, 12.5, 2, 0, '2024-03-04', 3, 0, 2, '2024-03-05 01:00', 'ok', 0, 0, "
            "0),"
            "(504, 101, 1, 1, 12.5, 1, 0, '2024-03-04', 4, 0, 1, '2024-03-04 12:00', 'no', 0, 0, "
            "0)");
        m_admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use, "
                     "id_cons_use) values (500, 20, 1.5, 30)");
        m_admin.exec("insert into accounts_dep.person_temp(id_smena, id_person, hours, ktu) "
                     "values (502, 4, 6, 1)");
        // m_connection is the session under test; m_admin only loads and changes data.
        testdb::openAs(m_connection, testdb::sysParams());
    }
    void cleanupTestCase() { m_connection.close(); }

    void sameRowsAsSentEachTime_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Params>("params");
        const QDate monday(2024, 3, 4);
        // Shifts 1 to 4 each have at least one fixture record on this Monday, and shift 1 has two
        // (500 and 501). Each shift is tried with both values of the "ok" parameter.
        for (int shift = 1; shift <= 4; ++shift) {
            QTest::addRow("journal shift %d, all", shift)
                << sql::journalShift(shift) << Params{{"data", monday}, {"ok", "ta"}};
            QTest::addRow("journal shift %d, not accepted", shift)
                << sql::journalShift(shift) << Params{{"data", monday}, {"ok", "ok"}};
        }
        // The next day has no smena rows, so this row checks that both runs agree on an empty
        // result and its column list.
        QTest::newRow("journal, a day without records")
            << sql::journalShift(1) << Params{{"data", monday.addDays(1)}, {"ok", "ta"}};
        QTest::newRow("workers") << sql::workers() << Params{};
        QTest::newRow("products") << sql::izdel() << Params{};
        QTest::newRow("operations") << sql::oper() << Params{};
        QTest::newRow("requisitions") << editor_sql::requisitions() << Params{};
        QTest::newRow("requisition lines") << editor_sql::requisitionLines() << Params{};
        QTest::newRow("record's requisition")
            << editor_sql::viewRequisition() << Params{{"id", 500}};
        QTest::newRow("record's line") << editor_sql::viewLine() << Params{{"id", 500}};
        QTest::newRow("offered operation") << editor_sql::offeredOperation() << Params{{"id", 3}};
        QTest::newRow("materials") << editor_sql::materials() << Params{{"id_smena", 500}};
        QTest::newRow("goods") << editor_sql::goods() << Params{};
        QTest::newRow("lots") << editor_sql::lots() << Params{{"id_smena", 500}, {"id_gds", 20}};
        QTest::newRow("lot remainder") << editor_sql::lotRemainder() << Params{{"id", 30}};
        QTest::newRow("brigade") << editor_sql::brigade() << Params{{"s_id", 502}};
        QTest::newRow("brigade shape") << editor_sql::brigadeShape() << Params{{"s_id", 502}};
        QTest::newRow("record as saved") << editor_sql::recordAsSaved() << Params{{"id", 500}};
        QTest::newRow("correction basis")
            << editor_sql::recordForCorrection() << Params{{"id", 501}};
    }
    void sameRowsAsSentEachTime()
    {
        QFETCH(QString, sql);
        QFETCH(Params, params);
        // Both queries use the same connection and text and differ only in setPrepared, so any
        // difference in contentsOf comes from preparing.
        db::Query sent(m_connection, sql);
        db::Query kept(m_connection, sql);
        kept.setPrepared(true);
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            sent.setParam(it.key(), it.value());
            kept.setParam(it.key(), it.value());
        }
        sent.open();
        kept.open();
        QCOMPARE(contentsOf(kept), contentsOf(sent));
        // The second run of the kept query reuses its prepared statement rather than preparing
        // again.
        kept.reopen();
        QCOMPARE(contentsOf(kept), contentsOf(sent));

        // What the kept plan answers follows the data, not the first run.
        m_admin.exec("update accounts_dep.smena set kol_vo = kol_vo + 1, time = time + 1 "
                     "where id in (500, 502)");
        // Lot 30 is the one the "lots" and "lot remainder" rows read, so its quantity change
        // reaches those queries too.
        m_admin.exec("update cmn_gds_and_srv.consignment set f_qty = f_qty + 1 where id = 30");
        // Both queries are reopened after the change, so a kept query still returning its first
        // run's rows would differ from the sent one here.
        sent.reopen();
        kept.reopen();
        QCOMPARE(contentsOf(kept), contentsOf(sent));
    }

    // The driver prepares them on the server: the session holds them, each
    // once however often it ran.
    void preparedOnTheServerOncePerStatement()
    {
        // A fresh connection is needed because pg_prepared_statements lists only the current
        // session's statements, and m_connection already holds those from the other test.
        db::Connection connection;
        testdb::openAs(connection, testdb::sysParams());
        db::Query shift(connection, sql::journalShift(2));
        shift.setPrepared(true);
        shift.setParam("ok", "ta");
        db::Query lines(connection, editor_sql::requisitionLines());
        lines.setPrepared(true);
        // Each query is reopened five times, on five days; one preparation per statement still
        // gives exactly two entries.
        for (int day = 1; day <= 5; ++day) {
            shift.setParam("data", QDate(2024, 3, day));
            shift.reopen();
            lines.reopen();
        }
        // This query is not prepared, so it adds no entry of its own.
        db::Query held(connection, "select statement from pg_prepared_statements");
        held.open();
        QStringList statements;
        for (int row = 0; row < held.rowCount(); ++row)
            statements << held.valueAt(row, 0).toString();
        QCOMPARE(statements.size(), 2);
        // The expected text has the shift number written into the SQL and the date as positional
        // parameter $1, which identifies the shift query by its own text. On failure, the held
        // statements are printed.
        QVERIFY2(statements.join(u'\n').contains("smena.smena=2 and smena.data=$1"),
                 qPrintable(statements.join(u'\n')));
    }

private:
    testdb::Admin m_admin;
    db::Connection m_connection;
};

QTEST_MAIN(TestPreparedJournal)
#include "tst_PreparedJournal.moc"
