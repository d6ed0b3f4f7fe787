#include "TestDatabase.h"
#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/QueryModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <optional>

// A session the server ends under the client: the driver reports it on the
// next statement, and the data layer opens the connection again.
class TestReconnect : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        testdb::openAs(m_connection, testdb::sysParams());
    }
    void cleanup() { m_connection.close(); }

    void readAfterTheSessionEndedRunsOnANewOne()
    {
        db::Query types(m_connection, "select id, vid from accounts_dep.vid_oper order by id");
        types.open();
        const int before = backendPid();
        m_admin.exec("insert into accounts_dep.vid_oper(id, vid) values (3, 'Покраска')");
        endSession();

        types.reopen(); // no error reaches the caller
        QCOMPARE(types.rowCount(), 3);
        QVERIFY(types.goToRow(3));
        QCOMPARE(types.text("vid"), QStringLiteral("Покраска"));
        QVERIFY(backendPid() != before);
    }

    // The login leaves the operator's own account in the connection string;
    // the new session is that account's again, not the built-in one.
    void newSessionIsTheSameAccount()
    {
        db::Connection operatorConnection;
        db::ConnectionParams params = testdb::sysParams();
        params.login = QStringLiteral("operator1");
        params.password = QStringLiteral("operator1-pw");
        testdb::openAs(operatorConnection, params);
        db::Query user(operatorConnection, "select current_user as name");
        user.open();
        m_admin.endSessionOf(operatorConnection);
        user.reopen();
        QCOMPARE(user.text("name"), QStringLiteral("operator1"));
    }

    // Outside a unit the server may have kept the write before the break: the
    // caller learns that the outcome is unknown.
    void writeAfterTheSessionEndedIsNotRepeated()
    {
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        endSession();
        try {
            insert.execute();
            QFAIL("the write went through");
        } catch (const db::OutcomeUnknown& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("57P01"));
            QVERIFY2(e.message().contains("terminating connection due to administrator command"),
                     qPrintable(e.message()));
        }
        QCOMPARE(paintingRows(), 0);
        // Repeated by the operator on the new session: written once.
        QCOMPARE(insert.execute(), 1);
        QCOMPARE(paintingRows(), 1);
    }

    void unitOfWorkCutByTheBreakWritesNothing()
    {
        db::Query types(m_connection, "select id from accounts_dep.vid_oper");
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        {
            db::Transaction unit(m_connection);
            insert.execute();
            endSession();
            // Not even a read is repeated: the unit it belonged to is gone.
            QVERIFY_THROWS_EXCEPTION(db::ConnectionRestored, types.open());
            QVERIFY(!types.isOpen());
            // Nor does the rest of the unit run on the new session on its own.
            QCOMPARE(reportedBreak([&] { insert.execute(); }), Break::RolledBack);
            QCOMPARE(reportedBreak([&] { db::Transaction nested(m_connection); }),
                     Break::RolledBack);
            QCOMPARE(reportedBreak([&] { unit.commit(); }), Break::RolledBack);
        }
        QCOMPARE(paintingRows(), 0);
        QVERIFY(!m_connection.inTransaction());

        db::Transaction again(m_connection);
        insert.execute();
        again.commit();
        QCOMPARE(paintingRows(), 1);
    }

    // The session ended while the client was idle; the first statement of a
    // new unit finds out, is not repeated, and the unit writes nothing.
    void firstStatementOfAUnitAfterTheSessionEnded()
    {
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        endSession();
        {
            db::Transaction unit(m_connection);
            QCOMPARE(reportedBreak([&] { insert.execute(); }), Break::RolledBack);
        }
        QCOMPARE(paintingRows(), 0);
        db::Transaction again(m_connection);
        insert.execute();
        again.commit();
        QCOMPARE(paintingRows(), 1);
    }

    // Until the server is back the rest of the unit says the server is out of
    // reach, not that the connection was restored.
    void unitCutWhileTheServerIsOutOfReach()
    {
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        {
            db::Transaction unit(m_connection);
            insert.execute();
            testdb::ServerOutOfReach outage(m_connection, m_admin);
            QVERIFY_THROWS_EXCEPTION(db::ConnectionUnavailable, insert.execute());
            QVERIFY_THROWS_EXCEPTION(db::ConnectionUnavailable, unit.commit());
            outage.back();
            QCOMPARE(reportedBreak([&] { unit.commit(); }), Break::RolledBack);
        }
        QCOMPARE(paintingRows(), 0);
        QCOMPARE(insert.execute(), 1);
    }

    // A break before the server's commit: the unit's key is not on the
    // server, so the client says the save was not made (a break after the
    // commit is found kept: tst_SaveKeys).
    void commitOnAnEndedSessionIsSaidNotMade()
    {
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        {
            db::Transaction unit(m_connection);
            insert.execute();
            endSession();
            QVERIFY_THROWS_EXCEPTION(db::SaveNotMade, unit.commit());
        }
        QCOMPARE(paintingRows(), 0);
        db::Query types(m_connection, "select id from accounts_dep.vid_oper");
        types.open();
        QCOMPARE(types.rowCount(), 2);
    }

    // The answer to a write is lost while no server answers (the primary gone,
    // the standby not promoted yet): the server may have kept the write, so the
    // outcome is unknown, not "out of reach", which would invite a repeat.
    void writeCutWhileNoServerAnswersHasAnUnknownOutcome_data()
    {
        QTest::addColumn<bool>("inUnit");
        QTest::newRow("commit of a unit") << true;
        QTest::newRow("write outside a unit") << false;
    }
    void writeCutWhileNoServerAnswersHasAnUnknownOutcome()
    {
        QFETCH(bool, inUnit);
        db::Command insert(m_connection,
                           "insert into accounts_dep.vid_oper(vid) values ('Покраска')");
        QList<db::UnitOutcome> told;
        m_connection.setUnitSettled(
            [&told](const QString&, db::UnitOutcome outcome) { told.append(outcome); });
        {
            std::optional<db::Transaction> unit;
            if (inUnit) {
                unit.emplace(m_connection);
                insert.execute();
            }
            testdb::ServerOutOfReach outage(m_connection, m_admin);
            QCOMPARE(reportedBreak([&] { unit ? unit->commit() : void(insert.execute()); }),
                     Break::OutcomeUnknown);
            QVERIFY(m_connection.isBroken());
        }
        QCOMPARE(told, inUnit ? QList{db::UnitOutcome::Unknown} : QList<db::UnitOutcome>{});
        QCOMPARE(paintingRows(), 0);
        QCOMPARE(insert.execute(), 1);
    }

    // The server stays out of reach (the connection string names a folder with
    // no server in it): the grid keeps its rows, and the first statement after
    // the server is back opens the connection again by itself.
    void unreachableServerKeepsTheRowsOnShow()
    {
        db::Query types(m_connection,
                        "select id, vid from accounts_dep.vid_oper where id >= :from");
        types.setParam("from", 1);
        types.open();
        ui::QueryModel model(types, {{"vid", "Вид"}});
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        testdb::ServerOutOfReach outage(m_connection, m_admin);

        try {
            types.reopen();
            QFAIL("the read went through");
        } catch (const db::ConnectionUnavailable& e) {
            QVERIFY2(e.message().contains("No such file or directory"), qPrintable(e.message()));
        }
        QVERIFY(m_connection.isBroken());
        QVERIFY(types.isOpen());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Сварка"));
        QCOMPARE(resets.size(), 0);
        QVERIFY_THROWS_EXCEPTION(
            db::ConnectionUnavailable,
            db::Command(m_connection, "delete from accounts_dep.norm").execute());

        // Rows fetched for other parameters no longer answer the question asked.
        types.setParam("from", 2);
        QVERIFY_THROWS_EXCEPTION(db::ConnectionUnavailable, types.reopen());
        QVERIFY(!types.isOpen());
        QCOMPARE(model.rowCount(), 0);

        outage.back();
        types.reopen();
        QVERIFY(!m_connection.isBroken());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm"), 2);
    }

private:
    enum class Break { None, RolledBack, OutcomeUnknown };
    // How the data layer reported a break under the action.
    static Break reportedBreak(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const db::OutcomeUnknown&) {
            return Break::OutcomeUnknown;
        } catch (const db::ConnectionRestored&) {
            return Break::RolledBack;
        }
        return Break::None;
    }

    int backendPid() { return testdb::backendPid(m_connection); }
    void endSession() { m_admin.endSessionOf(m_connection); }
    int paintingRows()
    {
        return m_admin.count("select count(*) from accounts_dep.vid_oper where vid = 'Покраска'");
    }

    testdb::Admin m_admin;
    db::Connection m_connection;
};

QTEST_MAIN(TestReconnect)
#include "tst_Reconnect.moc"
