/*
 * Tests the login window and what each kind of login leads to, through a Session from
 * LoginSession.h that holds the application, the login form and the journal. Each test builds its
 * own Session, with or without a command-line server and database. It logs in through logIn and
 * reads what the journal showed from the JournalSeen it returns. The connection string, the
 * messages, the program's end and the exit code are checked on the Session's application.
 */
#include "LoginSession.h"
#include "TestDatabase.h"
#include "app/StartupConnection.h"
#include "core/ErrorLog.h"
#include "db/Query.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // The database is reset once for the whole class, not before each test. The accounts and roles
    // the logins rely on must therefore stay as the reset leaves them.
    void initTestCase() { testdb::Admin().reset(); }

    // The server and database the login connects to: the command line's when
    // it names both, else those of the settings.
    void activationShowsTheServerInUseAndBuildStamp_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("shown");
        const QString configured = "Сервер: " + testdb::host() + ", БД: vesna_dev";
        QTest::newRow("settings") << ""
                                  << "" << configured;
        // A server given without a database counts as no command line, so the settings' server is
        // shown.
        QTest::newRow("server only") << "srv"
                                     << "" << configured;
        QTest::newRow("command line") << "srv"
                                      << "vesna_prod"
                                      << "Сервер: srv, БД: vesna_prod";
    }
    // FormActivate is called directly rather than shown, so the label, title and timer state are
    // checked as activation leaves them. The timer is not yet running.
    void activationShowsTheServerInUseAndBuildStamp()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, shown);
        Session s(server, database);
        s.login.FormActivate();
        QCOMPARE(s.login.Label3->text(), shown);
        QCOMPARE(s.login.windowTitle(), QStringLiteral("Авторизация (build: 20240101.3600)"));
        QCOMPARE(s.login.Edit2->echoMode(), QLineEdit::Password);
        QVERIFY(s.login.Button1->isDefault());
        QVERIFY(!s.login.Timer1->isActive());
        QCOMPARE(s.login.Timer1->interval(), 5500);
    }

    void withoutArgumentsAnyLoginUsesTheBuiltInAccount_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::newRow("no arguments") << ""
                                      << "";
        QTest::newRow("server only") << "nowhere"
                                     << "";
        QTest::newRow("database only") << ""
                                       << "nothing";
    }
    void withoutArgumentsAnyLoginUsesTheBuiltInAccount()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        Session s(server, database);
        // The spaces around both the login and the password are trimmed. The caption shows the
        // bare login, and LoginPassword holds the password without spaces.
        const JournalSeen seen = s.logIn("  petrov ", " any-password ");
        QVERIFY(seen.shown);
        // One argument alone does not win over the settings.
        QCOMPARE(seen.caption,
                 QStringLiteral("Табель (Сервер: %1, БД: vesna_dev, пользователь: petrov)")
                     .arg(testdb::host()));
        QCOMPARE(s.journal.LoginPassword, QStringLiteral("any-password"));
        QVERIFY(s.app.messages.errors.isEmpty());
        // Whatever was typed, the connection uses the built-in account's name and password.
        QVERIFY(s.app.data.ADO_DB.connectionString().contains("UID=sys;PWD=qowmzat;"));
        QVERIFY(s.app.lifetime.isTerminated()); // closing the journal ends the program
        QCOMPARE(s.app.lifetime.exitCode(), 0);
    }

    // The message names the server and database tried, and the server's
    // reason below it; personal accounts from the command line or the settings.
    void wrongPasswordEndsTheProgram_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::newRow("command line") << testdb::host() << "vesna_dev";
        QTest::newRow("settings") << ""
                                  << "";
    }
    void wrongPasswordEndsTheProgram()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        Session s(server, database);
        // Personal accounts are set so that the settings row also has the server check the typed
        // password. Without it, any login would use the built-in account, as in the test above.
        s.app.context.config.accounts = db::AccountMode::Personal;
        QTemporaryDir state;
        // The log goes to a temporary file, so the test reads only this login's entry.
        ErrorLog log(state.filePath("errors.log"));
        s.app.context.guard.setLog(&log);
        const JournalSeen seen = s.logIn("operator1", "wrong");
        QVERIFY(!seen.shown);
        QCOMPARE(s.app.messages.errors.size(), 1);
        QCOMPARE(s.app.messages.errors[0].title, QStringLiteral("Ошибка"));
        const QString shown = s.app.messages.errors[0].text;
        // The first two lines are fixed. Below them the server's own reason follows, checked only
        // by a phrase because its wording comes from PostgreSQL.
        const QString head =
            QStringLiteral("Подключение к БД отсутсвует (сервер: %1, БД: vesna_dev)\n"
                           "Сервер не принял имя пользователя или пароль.\n")
                .arg(testdb::host());
        QVERIFY2(shown.startsWith(head), qPrintable(shown));
        QVERIFY2(shown.contains("password authentication failed"), qPrintable(shown));
        QVERIFY(s.app.lifetime.isTerminated());
        QCOMPARE(s.app.lifetime.exitCode(), 1);
        // The failed login leaves the main connection closed.
        QVERIFY(!s.app.data.ADO_DB.isOpen());
        // The failure is logged with the login and the server's reason.
        QFile logged(log.filePath());
        QVERIFY(logged.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(logged.readAll());
        QVERIFY2(entry.contains("Вход не выполнен (пользователь: operator1)"), qPrintable(entry));
        QVERIFY2(entry.contains("password authentication failed"), qPrintable(entry));
    }

    // The command line means personal accounts: the server checks the account
    // and names its role (operator1 is an administrator to it), whatever the
    // login name would choose.
    void commandLineAccountIsCheckedByTheServer()
    {
        Session s(testdb::host(), "vesna_dev");
        const JournalSeen seen = s.logIn("operator1", "operator1-pw");
        QVERIFY(seen.shown);
        // The account's own name and password go into the connection string.
        QVERIFY(s.app.data.ADO_DB.connectionString().contains("UID=operator1;PWD=operator1-pw;"));
        // Adding and accepting are enabled because the server reports operator1 as an
        // administrator, not because of the login name.
        QVERIFY(seen.add);
        QVERIFY(seen.accept);
        QVERIFY(s.app.messages.shownNotes.isEmpty());
    }

    void serviceCodeLogsInAsSys_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::newRow("built-in") << ""
                                  << "";
        QTest::newRow("command line") << testdb::host() << "vesna_dev";
    }
    void serviceCodeLogsInAsSys()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        Session s(server, database);
        // The service code is trimmed of spaces like any password. It switches the login to the
        // built-in sys account, whose database password the journal then holds.
        const JournalSeen seen = s.logIn("otk1", " 9627 ");
        QVERIFY(seen.shown);
        QCOMPARE(seen.loginName, QStringLiteral("sys"));
        QCOMPARE(s.journal.LoginPassword, QStringLiteral("qowmzat"));
        QVERIFY(seen.caption.endsWith(", пользователь: sys)"));
        QVERIFY(seen.accept && seen.add && seen.refbooks);
        QVERIFY(s.app.data.ADO_DB.connectionString().contains("UID=sys;PWD=qowmzat;"));
    }

    void sysWithItsDatabasePassword()
    {
        Session s(testdb::host(), "vesna_dev");
        const JournalSeen seen = s.logIn("sys", "qowmzat");
        QVERIFY(seen.shown);
        QVERIFY(seen.accept);
        QVERIFY(seen.add && seen.change && seen.remove);
    }

    void rolesApplyToTheJournal_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<bool>>("enabled"); // add change remove accept refbooks timesheet
                                                  // reports shifts dayOff refresh date grid
        const QList<bool> all{true, true, true, true, true, true,
                              true, true, true, true, true, true};
        // Every caption except the economist's starts with the server and database in use and ends
        // with the user.
        const QString inUse = "Табель (Сервер: " + testdb::host() + ", БД: vesna_dev, ";
        QTest::newRow("restricted operator") << "otk3" << inUse + "пользователь: otk3)"
                                             << QList<bool>{false, false, false, true, false, false,
                                                            false, true,  true,  true, true,  true};
        QTest::newRow("administrator") << "sys" << inUse + "пользователь: sys)" << all;
        // The spaces around the login are trimmed before the role is chosen. This role gets a
        // caption without server or user, and only reports are enabled.
        QTest::newRow("economist trimmed")
            << " econom "
            << "Табель" << QList<bool>{false, false, false, false, false, false,
                                       true,  false, false, false, false, false};
        // The role is matched case by case: "Econom" is not the economist and gets an operator's
        // controls.
        QTest::newRow("capital letter is an operator")
            << "Econom" << inUse + "пользователь: Econom)"
            << QList<bool>{true, true, true, false, true, true, true, true, true, true, true, true};
    }
    void rolesApplyToTheJournal()
    {
        QFETCH(QString, login);
        QFETCH(QString, caption);
        QFETCH(QList<bool>, enabled);
        // No server or database is given, so the built-in account is used and the row's password
        // does not matter.
        Session s;
        const JournalSeen seen = s.logIn(login, "x");
        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(journalControls(seen), enabled);
        QVERIFY(seen.exit);
        QCOMPARE(seen.okParameter, QStringLiteral("ta"));
        QCOMPARE(s.journal.CurrentShift, 1);
    }

    // The connection at start and every login's give up on another session's
    // lock after five seconds, so an operator is told rather than left waiting.
    void everySessionGivesUpOnALockAfterFiveSeconds_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("start") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("built-in account") << ""
                                          << ""
                                          << "petrov"
                                          << "x";
        QTest::newRow("personal account") << testdb::host() << "vesna_dev"
                                          << "operator1"
                                          << "operator1-pw";
    }
    void everySessionGivesUpOnALockAfterFiveSeconds()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, login);
        QFETCH(QString, password);
        Session s(server, database);
        // The connection is closed and opened again through openStartupConnection. The start row
        // thus checks what the startup connection sets itself, not what an earlier step left on
        // the session.
        s.app.data.ADO_DB.close();
        QVERIFY(openStartupConnection(s.app.context, server, database));
        // The start row stops at the startup connection. The other rows check that the connection
        // a login opens carries the same setting.
        if (!login.isEmpty())
            QVERIFY(s.logIn(login, password).shown);
        db::Query setting(s.app.data.ADO_DB, "show lock_timeout");
        setting.open();
        // PostgreSQL's show prints a five-second lock_timeout as "5s".
        QCOMPARE(setting.valueAt(0, 0).toString(), QStringLiteral("5s"));
    }

    // Report servers in the settings give the reports a reading session of
    // their own on them, with the login's account, first in line; a site named
    // on the command line reads its reports on its own server, and servers
    // mistyped are named at login while the reports read on the primary.
    void reportServersOfTheSettingsServeTheReports_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reportServer");
        QTest::addColumn<bool>("apart");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << "" << "" << "" << false << "";
        QTest::newRow("a report server") << "" << "" << "db2.plant" << true << "";
        QTest::newRow("a site on the command line")
            << testdb::host() << "vesna_dev" << "db2.plant" << false << "";
        // A leading comma leaves an empty server name. The login still succeeds, with one note
        // that names the fault and says the reports read on the primary.
        QTest::newRow("mistyped")
            << "" << "" << ",db2.plant" << false
            << "Сервер отчётов в настройках указан неверно: В списке серверов «,db2.plant» "
               "пропущен адрес: лишняя запятая.\nОтчёты читаются с основного сервера.";
    }
    void reportServersOfTheSettingsServeTheReports()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, reportServer);
        QFETCH(bool, apart);
        QFETCH(QString, note);
        Session s(server, database);
        s.app.context.config.reportServer = reportServer;
        // A command-line site means personal accounts, so it needs operator1's password. Otherwise
        // any login takes the built-in account.
        const bool personal = !server.isEmpty();
        QVERIFY(s.logIn(personal ? "operator1" : "petrov", personal ? "operator1-pw" : "x").shown);
        QCOMPARE(s.app.data.readsReportsApart(), apart);
        QStringList notes;
        for (const auto& shown : s.app.messages.shownNotes)
            notes << shown.text;
        // Only notes about the report server are compared, so other notes shown at login do not
        // matter here.
        QCOMPARE(notes.filter("Сервер отчётов"), note.isEmpty() ? QStringList{} : QStringList{note});
        if (apart) {
            // Not opened until a report asks; then on db2.plant first.
            QVERIFY(!s.app.data.reportReading().isOpen());
            const QString reading = s.app.data.reportReading().connectionString();
            // The report server comes first and the settings' host after it, as a fallback when it
            // does not answer.
            QVERIFY2(reading.contains(";SERVER=db2.plant," + testdb::host() + ";"),
                     qPrintable(reading));
            // The reading session uses the login's account, here the built-in one. With
            // prefer-standby, libpq picks a standby among the listed servers when one answers.
            QVERIFY2(reading.contains("UID=sys;") &&
                         reading.contains("target_session_attrs=prefer-standby"),
                     qPrintable(reading));
        }
    }

    void closingTheLoginWindowEndsTheProgram()
    {
        Session s;
        s.login.show();
        // Closing the window without logging in ends the program, and the journal is never shown.
        s.login.close();
        QVERIFY(s.app.lifetime.isTerminated());
        QVERIFY(!s.journal.isVisible());
    }

    void cancelEndsTheProgram()
    {
        Session s;
        s.login.show();
        s.login.Button2->click();
        QVERIFY(s.app.lifetime.isTerminated());
        QVERIFY(!s.journal.isVisible());
    }
};

// The tests build widgets, so a full application object is created.
QTEST_MAIN(TestLogin)
#include "tst_Login.moc"
