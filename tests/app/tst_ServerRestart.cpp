/*
 * Starts a private PostgreSQL server in a temporary folder through a host script, seeds two shifts
 * and runs a journal over it. The test stops the server under the running journal and checks that
 * the periodic timer reports a single unreachable error while the grid keeps its rows. It then
 * restarts the server and checks that refresh recovers, prepares its statement once on the new
 * session and raises no further error. cleanupTestCase stops the server again.
 */
#include "HostTool.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "app/VersionCheck.h"
#include "core/OperatorMessage.h"
#include "db/Query.h"
#include "journal/JournalWindow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
const QDate monday(2024, 3, 4);
} // namespace

// A real outage under a running journal. The shared test server keeps serving
// the other tests, so this one stops and starts a small server of its own.
class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The server must be running before any Admin connects to it.
        QVERIFY(pg("start"));
        testdb::Admin admin(server());
        admin.reset();
        admin.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
            "smena, color, time, vvod, ok, prize, id_doc) values "
            "(102, 1, 1, 12.5, 10, 1, '2024-03-04', 1, 0, 8, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, 2, 2, 20, 3, 0, '2024-03-04', 1, 1, 4, '2024-03-04 09:00', 'no', 0, 0)");
    }
    void cleanupTestCase() { pg("stop"); }

    void journalOutlivesAServerRestart()
    {
        TestApp app(QDateTime(monday, QTime(10, 0)));
        db::ConnectionParams params = testdb::sysParams();
        params.server = server();
        testdb::openAs(app.data.ADO_DB, params);
        app.data.setJournalOkParameter(QStringLiteral("ta"));
        JournalWindow journal(app.context);
        VersionCheck check(app.context, {});
        // Each timer tick runs the version check, which needs the server, so the ticks are what
        // notice the outage.
        journal.setTimerHandler([&] { check.CheckProgramVersion(); });
        journal.FormActivate();
        const QStringList shown = columnTexts(*journal.DBGrid2, 0);
        QCOMPARE(shown.size(), 2);

        QVERIFY(pg("stop"));
        QSignalSpy ticks(journal.Timer1, &QTimer::timeout);
        journal.Timer1->setInterval(50); // every 30 s in the program
        journal.Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 5000);
        journal.Timer1->stop();
        // Two or more ticks during the outage still yield a single error.
        QCOMPARE(app.messages.errors.size(), 1);
        QVERIFY2(app.messages.errors[0].text.startsWith(operator_message::serverUnreachable),
                 qPrintable(app.messages.errors[0].text));
        // The grid keeps the rows it read before the outage.
        QCOMPARE(columnTexts(*journal.DBGrid2, 0), shown);

        QVERIFY(pg("start"));
        // A refresh after the restart; the error count staying at 1 shows that reconnecting adds
        // no message.
        journal.Button8->click();
        QCOMPARE(app.messages.errors.size(), 1);
        QCOMPARE(columnTexts(*journal.DBGrid2, 0), shown);
        // The journal's statements, kept prepared on the old session, are
        // prepared again on the new one.
        QCOMPARE(preparedShiftStatements(app.data.ADO_DB), 1);
        journal.Button8->click();
        QCOMPARE(columnTexts(*journal.DBGrid2, 0), shown);
        // Still 1 after a second refresh, so the statement is reused and not prepared again.
        QCOMPARE(preparedShiftStatements(app.data.ADO_DB), 1);
        journal.Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 4, 5000);
        QCOMPARE(app.messages.errors.size(), 1);
        // The version check wrote its one row once the server was back.
        QCOMPARE(testdb::Admin(server()).count("select count(*) from accounts_dep.ver"), 1);
    }

private:
    static int preparedShiftStatements(db::Connection& connection)
    {
        // Counts the statements prepared on this session whose text matches the journal's shift
        // query for shift 1.
        db::Query held(connection, "select count(*) as n from pg_prepared_statements "
                                   "where statement like '%smena.smena=1 and smena.data=%'");
        held.open();
        return held.integer("n");
    }

    bool pg(const QString& command)
    {
        const HostToolRun run =
            runHostTool(QStringLiteral(PIECEWORK_PG_SCRIPT), {command, server()}, 180000);
        if (!run.succeeded())
            qWarning("%s%s", run.output.constData(), run.errors.constData());
        return run.succeeded();
    }

    // The server's folder as the server and its driver name it (under Wine, the
    // Linux path of the folder).
    QString server() const { return hostPath(m_folder.path()); }

    // The XXXXXX is filled in to give each run its own folder, which is removed with the test
    // object.
    QTemporaryDir m_folder{QStringLiteral("/tmp/pw-restart-XXXXXX")};
};

QTEST_MAIN(TestServerRestart)
#include "tst_ServerRestart.moc"
