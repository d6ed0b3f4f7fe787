#include "TestDatabase.h"
#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QtTest>

// Statements kept prepared on a connection: each kind of parameter gets its
// own plan, a run that failed is prepared afresh, a plan whose result changed
// under it is prepared again, and the server's session holds a bounded number.
class TestPreparedStatements : public QObject {
    Q_OBJECT
private slots:
    void init() { testdb::openAs(m_connection, testdb::sysParams()); }
    void cleanup() { m_connection.close(); }

    // The server plans a statement for its parameters' types: the same text
    // with a number and then with a text (or nothing) must not meet the plan
    // made for the other.
    void eachParameterTypeHasItsOwnPlan()
    {
        const QString sql = QStringLiteral("select cast(:v as text) as v");
        db::Query kept(m_connection, sql);
        kept.setPrepared(true);
        db::Query sent(m_connection, sql);
        const QVariantList values{
            42,  QStringLiteral("сорок два"), 42, QVariant(), QDate(2024, 3, 4),
            2.5, QStringLiteral("7")};
        for (const QVariant& value : values) {
            kept.setParam("v", value);
            sent.setParam("v", value);
            kept.reopen();
            sent.reopen();
            QCOMPARE(kept.value("v"), sent.value("v"));
        }
        // A number, a text (a missing value goes as text), a date, a real.
        QCOMPARE(heldStatements(), 4);
    }

    void failedRunIsPreparedAgain()
    {
        db::Query ratio(m_connection, "select 10 / cast(:d as int) as q");
        ratio.setPrepared(true);
        ratio.setParam("d", 2);
        ratio.open();
        QCOMPARE(ratio.integer("q"), 5);
        ratio.setParam("d", 0);
        try {
            ratio.reopen();
            QFAIL("divided by zero");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("22012"));
        }
        ratio.setParam("d", 5);
        ratio.reopen();
        QCOMPARE(ratio.integer("q"), 2);

        // A statement the server refuses to prepare leaves nothing behind.
        db::Query wrong(m_connection, "select no_such_column from accounts_dep.vid_oper");
        wrong.setPrepared(true);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, wrong.open());
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, wrong.open());
        QCOMPARE(heldStatements(), 1);
    }

    // A table changed under a kept plan (an upgrade of the schema while the
    // program runs): outside a unit the statement is prepared again and
    // answers with the new columns; inside one the refusal ends the unit.
    void planWhoseResultChangedIsPreparedAgain()
    {
        testdb::Admin admin;
        admin.exec("create temporary table probe(a int)");
        admin.exec("insert into probe values (1)");
        db::Query rows(admin.connection, "select * from probe where a >= :a");
        rows.setPrepared(true);
        rows.setParam("a", 0);
        rows.open();
        QCOMPARE(rows.fieldNames(), QStringList{"a"});

        admin.exec("alter table probe add column b text default 'новый'");
        rows.reopen();
        QCOMPARE(rows.fieldNames(), (QStringList{"a", "b"}));
        QCOMPARE(rows.text("b"), QStringLiteral("новый"));

        admin.exec("alter table probe drop column b");
        {
            db::Transaction unit(admin.connection);
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, rows.reopen());
        }
        rows.reopen();
        QCOMPARE(rows.fieldNames(), QStringList{"a"});
    }

    // Writes kept prepared run inside units of work as they do unprepared,
    // and a unit rolled back takes their rows with it.
    void preparedWritesFollowTheUnit()
    {
        testdb::Admin admin;
        admin.reset();
        db::Command insert(m_connection, "insert into accounts_dep.vid_oper(vid) values (:vid)");
        insert.setPrepared(true);
        {
            db::Transaction unit(m_connection);
            insert.setParam("vid", QStringLiteral("Покраска"));
            QCOMPARE(insert.execute(), 1);
        }
        {
            db::Transaction unit(m_connection);
            insert.setParam("vid", QStringLiteral("Сборка"));
            QCOMPARE(insert.execute(), 1);
            unit.commit();
        }
        insert.setParam("vid", QStringLiteral("Упаковка"));
        QCOMPARE(insert.execute(), 1);
        QCOMPARE(admin.count("select count(*) from accounts_dep.vid_oper "
                             "where vid in ('Сборка', 'Упаковка')"),
                 2);
        QCOMPARE(admin.count("select count(*) from accounts_dep.vid_oper where vid = 'Покраска'"),
                 0);
    }

    // Statements whose text changes each time would otherwise pile up in the
    // server's session.
    void theSessionHoldsABoundedNumber()
    {
        db::Query number(m_connection);
        number.setPrepared(true);
        for (int n = 1; n <= 150; ++n) {
            number.setSql(QStringLiteral("select %1 as n").arg(n));
            number.open();
            QCOMPARE(number.integer("n"), n);
        }
        const int held = heldStatements();
        QVERIFY2(held > 0 && held <= 100, qPrintable(QString::number(held)));
    }

private:
    int heldStatements()
    {
        db::Query held(m_connection, "select count(*) as n from pg_prepared_statements");
        held.open();
        return held.integer("n");
    }

    db::Connection m_connection;
};

QTEST_MAIN(TestPreparedStatements)
#include "tst_PreparedStatements.moc"
