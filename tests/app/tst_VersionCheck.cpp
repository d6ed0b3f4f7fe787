/*
 * Tests VersionCheck, which compares the program's build stamp with the row in accounts_dep.ver
 * over the shared connection. An empty table, or an older or equal row, gets the program's stamp
 * written. A newer row shows the version message and ends the program through ProgramLifetime. A
 * failed read is reported and tried again later. Each test starts from an emptied table and a
 * fresh TestApp stamped 20240301, 36000 and connected as sys. m_admin, a separate administrative
 * connection, prepares and inspects the table.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "app/LoginWindow.h"
#include "app/VersionCheck.h"
#include "core/OperatorMessage.h"
#include "db/Transaction.h"
#include "journal/JournalWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A message box nobody confirms: it stays until the program ends (or 10 s pass).
class UnansweredMessages : public ScriptedMessages {
public:
    explicit UnansweredMessages(ProgramLifetime& lifetime)
        : m_lifetime(lifetime)
    {
    }
    // Records the error as the base class does, then blocks in a local event loop, as a modal box
    // would. The loop is polled every 10 ms and ends once the lifetime is terminated or 10 s have
    // passed; shownFor keeps how long it stayed open.
    void showError(const QString& text, const QString& title) override
    {
        ScriptedMessages::showError(text, title);
        QElapsedTimer shown;
        shown.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_lifetime.isTerminated() || shown.elapsed() > 10000)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        shownFor = shown.elapsed();
    }
    // Stays -1 until a box has been shown.
    qint64 shownFor = -1;

private:
    ProgramLifetime& m_lifetime;
};

// The exact text the check shows when the database holds a newer stamp.
const QString versionMessage =
    QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин.");

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    // An account that may read the stamp but not write it, as every account
    // but the one that stamps releases.
    void initTestCase()
    {
        // The role name carries the process id, so concurrent runs do not collide. The role may
        // read the stamp table but not write it.
        m_admin.exec(QStringLiteral("create role %1 login password '%2'").arg(reader(), readerPw));
        m_admin.exec(QStringLiteral("grant usage on schema accounts_dep to %1").arg(reader()));
        m_admin.exec(QStringLiteral("grant select on accounts_dep.ver to %1").arg(reader()));
    }
    void cleanupTestCase()
    {
        // drop owned removes the role's grants first, since PostgreSQL refuses to drop a role that
        // still holds privileges.
        m_admin.exec(QStringLiteral("drop owned by %1").arg(reader()));
        m_admin.exec(QStringLiteral("drop role %1").arg(reader()));
    }

    void init()
    {
        // Emptying the table before every test function gives each test the empty-table start.
        m_admin.exec("delete from accounts_dep.ver");
        m_app = std::make_unique<TestApp>();
        // The program's stamp in every test: 20240301, with 36000 seconds, that is 10:00:00.
        m_app->context.stamp = {20240301, 36000};
        m_app->connectAsSys();
    }
    void cleanup() { m_app.reset(); }

    void emptyTableGetsTheProgramsStamp()
    {
        VersionCheck check(m_app->context, {});
        check.CheckProgramVersion();
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.ver"), 1);
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), 20240301);
        QCOMPARE(m_admin.count("select t from accounts_dep.ver"), 36000);
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(!m_app->lifetime.isTerminated());
    }

    // A session that may not write the table compares the stamps without
    // writing and without an error; a newer stamp still ends the program.
    void sessionThatMayNotWriteTheStampOnlyCompares_data()
    {
        QTest::addColumn<QString>("stored"); // the table's row, none when empty
        QTest::addColumn<bool>("ends");
        QTest::newRow("empty table") << QString() << false;
        QTest::newRow("older stamp") << "20240229, 80000" << false;
        QTest::newRow("newer stamp") << "20240301, 36001" << true;
    }
    void sessionThatMayNotWriteTheStampOnlyCompares()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ends);
        if (!stored.isEmpty())
            m_admin.exec("insert into accounts_dep.ver(d, t) values (" + stored + ")");
        // string_agg joins all rows into one comparable string, and coalesce turns an empty table
        // into an empty string. Any write would therefore change the result.
        const QString before = m_admin
                                   .scalar("select coalesce(string_agg(d || ',' || t, ';'), "
                                           "'') from accounts_dep.ver")
                                   .toString();
        db::ConnectionParams params = testdb::sysParams();
        params.login = reader();
        params.password = readerPw;
        // The shared connection is reopened as the reader role, so the check runs with select
        // rights only.
        m_app->data.ADO_DB.close();
        testdb::openAs(m_app->data.ADO_DB, params);

        VersionCheck check(m_app->context, {});
        check.CheckProgramVersion();
        QCOMPARE(m_admin
                     .scalar("select coalesce(string_agg(d || ',' || t, ';'), '') from "
                             "accounts_dep.ver")
                     .toString(),
                 before);
        QCOMPARE(m_app->lifetime.isTerminated(), ends);
        if (ends) {
            QCOMPARE(m_app->messages.errors.size(), 1);
            QCOMPARE(m_app->messages.errors[0].text, versionMessage);
        } else {
            QVERIFY2(m_app->messages.errors.isEmpty(),
                     qPrintable(m_app->messages.errors.value(0).text));
        }
    }

    void checkWaitsWhileAnActionHoldsATransaction()
    {
        VersionCheck check(m_app->context, {});
        {
            // While a transaction is open on the shared connection the check writes nothing. Once
            // the transaction's scope ends, the next check writes the stamp.
            db::Transaction transaction(m_app->data.ADO_DB);
            check.CheckProgramVersion();
            QCOMPARE(m_admin.count("select count(*) from accounts_dep.ver"), 0);
        }
        check.CheckProgramVersion();
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.ver"), 1);
    }

    void olderOrEqualStampLetsTheProgramRun_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("t");
        QTest::newRow("older date, later time") << 20240229 << 80000;
        QTest::newRow("same date, earlier time") << 20240301 << 35999;
        QTest::newRow("equal") << 20240301 << 36000;
    }
    void olderOrEqualStampLetsTheProgramRun()
    {
        QFETCH(int, d);
        QFETCH(int, t);
        m_admin.exec(
            QStringLiteral("insert into accounts_dep.ver(d, t) values (%1, %2)").arg(d).arg(t));
        VersionCheck check(m_app->context, {});
        check.CheckProgramVersion();
        // Older and equal rows alike are replaced by the program's stamp, leaving one row. A later
        // time on an older date still counts as older.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.ver"), 1);
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), 20240301);
        QCOMPARE(m_admin.count("select t from accounts_dep.ver"), 36000);
        QVERIFY(!m_app->lifetime.isTerminated());
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void newerStampEndsTheProgramEvenUnconfirmed_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("t");
        QTest::newRow("same date, later time") << 20240301 << 36001;
        QTest::newRow("later date, earlier time") << 20240302 << 10;
    }
    void newerStampEndsTheProgramEvenUnconfirmed()
    {
        QFETCH(int, d);
        QFETCH(int, t);
        m_admin.exec(
            QStringLiteral("insert into accounts_dep.ver(d, t) values (%1, %2)").arg(d).arg(t));
        UnansweredMessages messages(m_app->lifetime);
        // Uses the blocking message sink, so the error box holds the check until the lifetime
        // ends.
        AppContext context{m_app->data,     messages, m_app->clock,
                           m_app->lifetime, {},       m_app->context.stamp};
        JournalWindow journal(context);
        LoginWindow login(context, journal, {}, {});
        login.Timer1->setInterval(300); // 5500 ms in the program
        // The callback starts the login's Timer1. A shownFor between 250 and 5000 ms shows the
        // unconfirmed box was released by termination near that timer's 300 ms, not by the 10 s
        // cap.
        VersionCheck check(context, [&] { login.Timer1->start(); });
        login.setActivationCheck([&] { check.CheckProgramVersion(); });

        // Activating the login window runs the check through the activation hook set above.
        login.FormActivate();
        QVERIFY(m_app->lifetime.isTerminated());
        QCOMPARE(messages.errors.size(), 1);
        QCOMPARE(messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.errors[0].text, versionMessage);
        QVERIFY2(messages.shownFor >= 250 && messages.shownFor < 5000,
                 qPrintable(QString::number(messages.shownFor)));
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), d);  // left as it was
        QVERIFY(login.windowTitle() == QStringLiteral("Авторизация")); // activation stopped
    }

    void newerBuildStartedElsewhereEndsTheRunningJournal()
    {
        JournalWindow journal(m_app->context);
        LoginWindow login(m_app->context, journal, {}, {});
        VersionCheck check(m_app->context, [&] { login.Timer1->start(); });
        journal.setTimerHandler([&] { check.CheckProgramVersion(); });
        // The journal's check timer runs every 30 s and is active from construction. The test
        // shortens it to 50 ms and restarts it.
        QCOMPARE(journal.Timer1->interval(), 30000);
        QVERIFY(journal.Timer1->isActive()); // from creation on, before any login
        journal.Timer1->setInterval(50);
        journal.Timer1->start();
        QTest::qWait(150);
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), 20240301);
        QVERIFY(!m_app->lifetime.isTerminated());

        // 36005 is later than the program's 36000 on the same date, so the next tick finds a newer
        // build and ends the program.
        m_admin.exec("update accounts_dep.ver set t = 36005");
        QTRY_VERIFY_WITH_TIMEOUT(m_app->lifetime.isTerminated(), 3000);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text, versionMessage);
        // The callback has also started the login's Timer1.
        QVERIFY(login.Timer1->isActive());
    }

    void unreadableTableReportsAndTriesAgain()
    {
        JournalWindow journal(m_app->context);
        VersionCheck check(m_app->context, {});
        journal.setTimerHandler([&] { check.CheckProgramVersion(); });
        // With the table renamed every read fails and each tick reports again, so at least two
        // errors appear.
        m_admin.exec("alter table accounts_dep.ver rename to ver_gone");
        journal.Timer1->setInterval(50);
        journal.Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->messages.errors.size() >= 2, 3000);
        m_admin.exec("alter table accounts_dep.ver_gone rename to ver");
        QVERIFY(m_app->messages.errors[0].text.contains("ver"));
        QVERIFY(!m_app->lifetime.isTerminated());
        const int errors = m_app->messages.errors.size();
        // After the rename back, a tick writes the stamp and the error count stops growing.
        QTRY_COMPARE_WITH_TIMEOUT(m_admin.count("select count(*) from accounts_dep.ver"), 1, 3000);
        QTest::qWait(100);
        QCOMPARE(m_app->messages.errors.size(), errors); // back to normal
    }

    // Confirming the error box gives the login window the focus back; the
    // failed check must not come back at once, or neither button is reachable.
    void failedCheckOnTheLoginWindowComesBackAtMostEvery30Seconds()
    {
        JournalWindow journal(m_app->context);
        LoginWindow login(m_app->context, journal, {}, {});
        VersionCheck check(m_app->context, [&] { login.Timer1->start(); });
        int checks = 0;
        login.setActivationCheck([&] {
            ++checks;
            check.CheckProgramVersion();
        });
        m_admin.exec("alter table accounts_dep.ver rename to ver_gone");
        const auto restore = qScopeGuard(
            [this] { m_admin.exec("alter table accounts_dep.ver_gone rename to ver"); });
        // Clearing and restoring the active window activates the login window again, as confirming
        // a message box would.
        const auto reactivate = [&] {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&login);
        };

        login.show();
        reactivate();
        reactivate();
        // The second activation within 30 s does not check again. The error shows once, and both
        // buttons stay usable.
        QCOMPARE(checks, 1);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QVERIFY(m_app->messages.errors[0].text.contains("ver"));
        QVERIFY(login.isVisible() && login.Button1->isEnabled() && login.Button2->isEnabled());
        QVERIFY(!m_app->lifetime.isTerminated());

        // Moving the test clock 31 s ahead lets the next activation check again, and fail again.
        m_app->clock.set(m_app->clock.now().addSecs(31));
        reactivate();
        QCOMPARE(checks, 2);
        QCOMPARE(m_app->messages.errors.size(), 2);
    }

    // Every tick fails while the server is out of reach: one message per outage.
    void unreachableServerIsReportedOncePerOutage()
    {
        JournalWindow journal(m_app->context);
        VersionCheck check(m_app->context, {});
        journal.setTimerHandler([&] { check.CheckProgramVersion(); });
        // Counts timer ticks, so the test waits for a number of checks rather than for a span of
        // time.
        QSignalSpy ticks(journal.Timer1, &QTimer::timeout);
        journal.Timer1->setInterval(30);
        journal.Timer1->start();
        const auto waitTicks = [&](int count) {
            const qsizetype until = ticks.size() + count;
            QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= until, 5000);
        };
        const auto unreachableShown = [&] {
            int shown = 0;
            for (const auto& error : std::as_const(m_app->messages.errors))
                shown += error.text.startsWith(operator_message::serverUnreachable) ? 1 : 0;
            return shown;
        };

        // While this object lives, the shared connection cannot reach the server; resetting it
        // ends the outage.
        auto outage = std::make_unique<testdb::ServerOutOfReach>(m_app->data.ADO_DB, m_admin);
        waitTicks(3);
        // Three failing ticks still give only one unreachable message.
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(unreachableShown(), 1);

        outage.reset(); // the server is back: the checks go on silently
        waitTicks(3);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), 20240301);

        // A second outage counts as new and is reported once more.
        outage = std::make_unique<testdb::ServerOutOfReach>(m_app->data.ADO_DB, m_admin);
        waitTicks(3);
        QCOMPARE(m_app->messages.errors.size(), 2);
        QCOMPARE(unreachableShown(), 2);
        QVERIFY(!m_app->lifetime.isTerminated());
    }

private:
    static QString reader()
    {
        return QStringLiteral("pw_t%1_ver_reader").arg(QCoreApplication::applicationPid());
    }
    static inline const QString readerPw = QStringLiteral("Reader-pw1");

    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
};

QTEST_MAIN(TestVersionCheck)
#include "tst_VersionCheck.moc"
