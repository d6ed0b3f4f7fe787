/*
 * Tests the connection settings dialog, and the start-up and login paths that use it, against the
 * shared test database. Each test builds a Run. Its TestApp context holds the program's settings,
 * with a file path in a temporary folder and a stale password. A test fills the dialog through
 * fill, clicks its buttons and then checks three places: the scripted messages, the settings in
 * memory and the settings file. Save validates the fields, writes the file and updates the
 * context. Check validates the fields and opens a connection of its own. Modal dialogs opened by
 * the code under test are reached through queued single-shot timers or through whileModal.
 */
#include "FileModes.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "app/LoginWindow.h"
#include "app/SettingsDialog.h"
#include "app/StartupConnection.h"
#include "core/ConnectFailure.h"
#include "core/OperatorMessage.h"
#include "journal/JournalWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Holds the dialog's seven inputs as plain strings, so a data row can carry wrong values such as
// an empty port or a comma list exactly as typed.
struct Fields {
    QString server, port, database, sslMode, rootCert, login, password;
};

// Sets each widget directly. The SSL mode goes through setCurrentText, so it selects an entry only
// when the text matches one of the combo box's items.
void fill(SettingsDialog& dialog, const Fields& f)
{
    dialog.EditServer->setText(f.server);
    dialog.EditPort->setText(f.port);
    dialog.EditDatabase->setText(f.database);
    dialog.ComboSslMode->setCurrentText(f.sslMode);
    dialog.EditRootCert->setText(f.rootCert);
    dialog.EditLogin->setText(f.login);
    dialog.EditPassword->setText(f.password);
}

// The settings of the shared test server, reached through its socket folder.
Fields testServer()
{
    return {testdb::host(), "5432", "vesna_dev", "allow", "", "sys", "qowmzat"};
}

// A run whose settings file lives in a folder of its own and holds a stale password.
struct Run {
    // The path in the temporary folder keeps tests away from any real settings file, and
    // QFile::exists then tells whether anything was written. The stale password makes connecting
    // fail until a test supplies the right one.
    Run()
    {
        app.context.config.path = dir.filePath("piecework.ini");
        app.context.config.connection.password = "old-password";
    }
    QString file() const { return app.context.config.path; }

    // Declared before app, so it is created first and destroyed last.
    QTemporaryDir dir;
    TestApp app;
};
} // namespace

// Registers Fields so that QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Fields)

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    // Resets the shared test database once, before any test function runs.
    void initTestCase() { testdb::Admin().reset(); }

    void dialogShowsTheProgramsSettings()
    {
        Run run;
        run.app.context.config.connection.port = 6432;
        run.app.context.config.connection.sslMode = "verify-full";
        run.app.context.config.connection.sslRootCert = "/etc/piecework/root.crt";
        // Empty server and database arguments mean no command-line override, so LabelCommandLine
        // stays hidden. prepare copies the context's settings into the fields.
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        QCOMPARE(dialog.objectName(), QStringLiteral("SettingsDialog"));
        QCOMPARE(dialog.EditServer->text(), testdb::host());
        QCOMPARE(dialog.EditPort->text(), QStringLiteral("6432"));
        QCOMPARE(dialog.EditDatabase->text(), QStringLiteral("vesna_dev"));
        QCOMPARE(dialog.ComboSslMode->currentText(), QStringLiteral("verify-full"));
        QCOMPARE(dialog.ComboSslMode->count(), 6);
        QCOMPARE(dialog.EditRootCert->text(), QStringLiteral("/etc/piecework/root.crt"));
        QCOMPARE(dialog.EditLogin->text(), QStringLiteral("sys"));
        QCOMPARE(dialog.EditPassword->text(), QStringLiteral("old-password"));
        QCOMPARE(dialog.EditPassword->echoMode(), QLineEdit::Password);
        QVERIFY(dialog.ButtonSave->isDefault());
        QCOMPARE(dialog.ButtonCheck->text(), QStringLiteral("Проверить соединение"));
        QVERIFY(dialog.LabelCommandLine->isHidden());

        // Passing a server and database, as a command line would, shows the label and names that
        // server there, with no call to prepare.
        SettingsDialog overridden(run.app.context, "10.0.0.5", "vesna_prod");
        QVERIFY(!overridden.LabelCommandLine->isHidden());
        QVERIFY(overridden.LabelCommandLine->text().contains("10.0.0.5"));
    }

    void wrongValueIsRefusedAndNothingWritten_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("message");
        // Each row starts from the working test server and spoils one field, so the message shown
        // belongs to that field alone.
        Fields f = testServer();
        f.port = "70000";
        QTest::newRow("port too large") << f << "Порт сервера должен быть числом от 1 до 65535.";
        f = testServer();
        f.port = "";
        QTest::newRow("port empty") << f << "Порт сервера должен быть числом от 1 до 65535.";
        f = testServer();
        f.server = " ";
        QTest::newRow("no server") << f << "Укажите адрес сервера базы данных.";
        f = testServer();
        f.server = "db1,,db2";
        QTest::newRow("empty place among the servers")
            << f << "В списке серверов «db1,,db2» пропущен адрес: лишняя запятая.";
        // The fields as typed are checked, not the settings made of them.
        f = testServer();
        f.server = "db1,db2";
        f.port = "5432,,5433";
        QTest::newRow("empty place among the ports")
            << f << "В списке портов «5432,,5433» пропущен порт: лишняя запятая.";
        // f is not reset here, so the servers stay db1,db2, and three ports now face two servers.
        f.port = "5432,5433,5434";
        QTest::newRow("more ports than servers")
            << f
            << "Портов указано 3, а серверов 2: укажите один порт для всех серверов или по порту "
               "на каждый, через запятую в том же порядке.";
        f = testServer();
        f.sslMode = "verify-full";
        QTest::newRow("verify-full without root certificate")
            << f << "Для режима шифрования verify-full укажите файл корневого сертификата.";
        f.rootCert = "/nonexistent/root.crt";
        QTest::newRow("missing root certificate")
            << f << "Файл корневого сертификата «/nonexistent/root.crt» не найден или не читается.";
    }
    void wrongValueIsRefusedAndNothingWritten()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, message);
        Run run;
        // The connection string serves as a snapshot of every connection parameter, so the test
        // can prove afterwards that nothing in memory changed.
        const QString before = db::buildConnectionString(run.app.context.config.connection);
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        dialog.show();
        fill(dialog, fields);
        // Both buttons validate the same fields and must report the same message, so two identical
        // errors are expected. The dialog stays open for correction.
        dialog.ButtonSave->click();
        dialog.ButtonCheck->click();
        QCOMPARE(run.app.messages.errors.size(), 2);
        QCOMPARE(run.app.messages.errors[0].text, message);
        QCOMPARE(run.app.messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(run.app.messages.errors[1].text, message);
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(run.file()));
        QCOMPARE(db::buildConnectionString(run.app.context.config.connection), before);
    }

    void saveWritesTheFileAndTheProgramsSettings()
    {
        Run run;
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        dialog.show();
        Fields f = testServer();
        // Spaces around the port are trimmed before it is parsed. The semicolon in the password
        // must survive the trip through the file, which the comparison of connection strings after
        // reloading checks.
        f.port = " 6432 ";
        f.sslMode = "require";
        f.password = "new;password";
        fill(dialog, f);
        dialog.ButtonSave->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const db::ConnectionParams& now = run.app.context.config.connection;
        QCOMPARE(now.port, 6432);
        QCOMPARE(now.sslMode, QStringLiteral("require"));
        QCOMPARE(now.password, QStringLiteral("new;password"));
        const AppConfig written = AppConfig::load(run.file());
        QCOMPARE(db::buildConnectionString(written.connection), db::buildConnectionString(now));
        // The owner-only permission check runs only where the platform honours such file modes.
        if (ownerOnlyModesApply())
            QCOMPARE(QFile::permissions(run.file()),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // Several servers with a port each go to the program's settings and the
    // file, and the dialog shows them again as the administrator wrote them.
    void severalServersAreSavedAndShownAgain()
    {
        Run run;
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        dialog.show();
        Fields f = testServer();
        // Spaces around each server and each port are dropped. The lists are stored joined by
        // commas, with one port per server in the same order.
        f.server = " db1 , db2 ";
        f.port = "5432, 5433";
        fill(dialog, f);
        dialog.ButtonSave->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        const db::ConnectionParams& now = run.app.context.config.connection;
        QCOMPARE(now.server, QStringLiteral("db1,db2"));
        QCOMPARE(now.ports, (QList<int>{5432, 5433}));
        QCOMPARE(db::buildConnectionString(AppConfig::load(run.file()).connection),
                 db::buildConnectionString(now));
        // A fresh dialog reading the saved settings shows the normalized lists, not the spaced
        // text typed before.
        SettingsDialog again(run.app.context, {}, {});
        again.prepare();
        QCOMPARE(again.EditServer->text(), QStringLiteral("db1,db2"));
        QCOMPARE(again.EditPort->text(), QStringLiteral("5432,5433"));
    }

    void unwritableFileIsSaidAndTheSettingsStay()
    {
        Run run;
        QFile blocker(run.dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path leads through a regular file used as a folder, so writing fails. The settings
        // in memory must keep the old password, and the dialog must stay open.
        run.app.context.config.path = blocker.fileName() + "/piecework.ini";
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        dialog.show();
        fill(dialog, testServer());
        dialog.ButtonSave->click();
        QCOMPARE(run.app.messages.errors.size(), 1);
        QVERIFY(run.app.messages.errors[0].text.startsWith("Не удалось записать файл настроек"));
        QCOMPARE(run.app.context.config.connection.password, QStringLiteral("old-password"));
        QVERIFY(dialog.isVisible());
    }

    // The check opens a connection of its own with the dialog's values; the
    // program's connection, the settings and the file stay as they were.
    void checkSaysWhatHappened_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("driverText");
        // A successful check is reported as a note, not an error. The note names the server and
        // port it reached and warns that the link is unencrypted; the test server's allow mode
        // ends up unencrypted here.
        QTest::newRow("connected, unencrypted")
            << testServer() << true
            << "Соединение установлено: сервер " + testdb::host() +
                   ":5432, основной. Соединение не зашифровано: данные, в том числе пароль, "
                   "идут по сети открыто."
            << QString();
        Fields f = testServer();
        f.password = "wrong";
        QTest::newRow("password refused")
            << f << false << connect_failure::accountRefused << "password authentication failed";
        f = testServer();
        f.database = "vesna_nowhere";
        QTest::newRow("no such database")
            << f << false << connect_failure::unknownDatabase << "\"vesna_nowhere\" does not exist";
        f = testServer();
        // A socket folder that does not exist makes the server unreachable, and the driver's text
        // then names that folder.
        f.server = "/nonexistent-folder";
        QTest::newRow("unreachable")
            << f << false << operator_message::serverUnreachable << "/nonexistent-folder";
    }
    void checkSaysWhatHappened()
    {
        QFETCH(Fields, fields);
        QFETCH(bool, connected);
        QFETCH(QString, headline);
        QFETCH(QString, driverText);
        Run run;
        // The shared connection is opened first, so the test can show that the check leaves it
        // open and unchanged.
        run.app.connectAsSys();
        const QString shared = run.app.data.ADO_DB.connectionString();
        SettingsDialog dialog(run.app.context, {}, {});
        dialog.prepare();
        dialog.show();
        fill(dialog, fields);
        dialog.ButtonCheck->click();
        if (connected) {
            QVERIFY(run.app.messages.errors.isEmpty());
            QCOMPARE(run.app.messages.shownNotes.size(), 1);
            QCOMPARE(run.app.messages.shownNotes[0].title, QStringLiteral("Проверка соединения"));
            QCOMPARE(run.app.messages.shownNotes[0].text, headline);
        } else {
            QVERIFY(run.app.messages.shownNotes.isEmpty());
            QCOMPARE(run.app.messages.errors.size(), 1);
            const QString text = run.app.messages.errors[0].text;
            // A failed check shows one error: the plain-language headline on the first line,
            // followed by the driver's own text.
            QVERIFY2(text.startsWith(headline + '\n'), qPrintable(text));
            QVERIFY2(text.contains(driverText), qPrintable(text));
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(run.file()));
        QCOMPARE(run.app.context.config.connection.password, QStringLiteral("old-password"));
        QCOMPARE(run.app.data.ADO_DB.connectionString(), shared);
        QVERIFY(run.app.data.ADO_DB.isOpen());
    }

    // A site changed the built-in password on the server: the login window's
    // settings take the new one, and "Вход" connects with it at once.
    void loginUsesTheSavedSettings()
    {
        Run run;
        run.app.connectAsSys();
        JournalWindow journal(run.app.context);
        LoginWindow login(run.app.context, journal, {}, {});
        login.show();
        QCOMPARE(login.ButtonSettings->text(), QStringLiteral("Настройки…"));
        QCOMPARE(login.ButtonSettings->objectName(), QStringLiteral("ButtonSettings"));
        // whileModal takes the dialog, the steps to take while it is modal, and the step that
        // opens it through the settings button.
        whileModal(
            *login.Settings,
            [&] {
                QCOMPARE(login.Settings->EditPassword->text(), QStringLiteral("old-password"));
                login.Settings->EditPassword->setText("qowmzat");
                login.Settings->ButtonSave->click();
            },
            [&] { login.ButtonSettings->click(); });
        QVERIFY(run.app.messages.errors.isEmpty());
        QCOMPARE(AppConfig::load(run.file()).connection.password, QStringLiteral("qowmzat"));

        bool shown = false;
        // No event loop runs between here and the end of Button1's click, so this queued lambda
        // can only run during that click. It records whether the journal was visible by then and
        // clicks the journal's Button4.
        QTimer::singleShot(0, &journal, [&] {
            shown = journal.isVisible();
            journal.Button4->click();
        });
        login.Edit1->setText("petrov");
        login.Edit2->setText("x");
        login.Button1->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        QVERIFY(shown);
        // The connection uses the saved built-in account and its new password, whatever operator
        // name was typed.
        QVERIFY(run.app.data.ADO_DB.connectionString().contains("UID=sys;PWD=qowmzat;"));
    }

    // The dialog offers the account mode; once personal accounts are saved,
    // "Вход" connects with the typed account at once.
    void accountModeIsSavedAndServesTheLogin()
    {
        Run run;
        run.app.connectAsSys();
        JournalWindow journal(run.app.context);
        LoginWindow login(run.app.context, journal, {}, {});
        SettingsDialog& dialog = *login.Settings;
        dialog.prepare();
        QCOMPARE(dialog.ComboAccounts->objectName(), QStringLiteral("ComboAccounts"));
        // Two account modes are offered, and settings that never chose one start in BuiltIn.
        QCOMPARE(dialog.ComboAccounts->count(), 2);
        QCOMPARE(dialog.enteredAccountMode(), db::AccountMode::BuiltIn);
        fill(dialog, testServer());
        // Each entry stores its mode's enum value as item data, so the entry is found by value
        // rather than by position.
        dialog.ComboAccounts->setCurrentIndex(
            dialog.ComboAccounts->findData(int(db::AccountMode::Personal)));
        dialog.ButtonSave->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        QCOMPARE(run.app.context.config.accounts, db::AccountMode::Personal);
        QCOMPARE(AppConfig::load(run.file()).accounts, db::AccountMode::Personal);
        // prepare reads the saved settings again, so the combo box now starts at Personal.
        dialog.prepare();
        QCOMPARE(dialog.enteredAccountMode(), db::AccountMode::Personal);

        QTimer::singleShot(0, &journal, [&] { journal.Button4->click(); });
        login.show();
        login.Edit1->setText("operator1");
        login.Edit2->setText("operator1-pw");
        login.Button1->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        // In Personal mode the typed name and password become the database account.
        QVERIFY(run.app.data.ADO_DB.connectionString().contains("UID=operator1;PWD=operator1-pw;"));
    }

    // The service code logs in as the configured built-in account, with the
    // administrator's role, also when the site renamed that account.
    void serviceCodeUsesTheConfiguredAccount()
    {
        Run run;
        run.app.connectAsSys();
        run.app.context.config.connection.login = "operator1";
        run.app.context.config.connection.password = "operator1-pw";
        JournalWindow journal(run.app.context);
        // Server and database come here as command-line values.
        LoginWindow login(run.app.context, journal, testdb::host(), "vesna_dev");
        bool accept = false;
        // Button5's state is read while the journal is up, before Button4 is clicked. The service
        // code's administrator role is expected to leave it enabled.
        QTimer::singleShot(0, &journal, [&] {
            accept = journal.Button5->isEnabled();
            journal.Button4->click();
        });
        login.show();
        login.Edit1->setText("otk1");
        login.Edit2->setText("9627");
        login.Button1->click();
        QVERIFY(run.app.messages.errors.isEmpty());
        // The journal names the configured built-in login, operator1, not the typed otk1.
        QCOMPARE(journal.LoginName, QStringLiteral("operator1"));
        QVERIFY(run.app.data.ADO_DB.connectionString().contains("UID=operator1;PWD=operator1-pw;"));
        QVERIFY(accept);
    }

    // Start-up cannot connect with the stale password: the operator reads why,
    // corrects the settings, and start-up goes on with them.
    void startupOffersTheSettingsWhenItCannotConnect()
    {
        Run run;
        SettingsDialog* seen = nullptr;
        // One scripted yes answers the question whether to change the settings. onAsk queues the
        // dialog handling, so it runs only once the settings dialog is open and modal.
        run.app.messages.answers = {true};
        run.app.messages.onAsk = [&] {
            QTimer::singleShot(0, [&] {
                seen = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
                // With no modal settings dialog, seen stays null and QVERIFY(seen) fails below.
                if (!seen)
                    return;
                seen->EditPassword->setText("qowmzat");
                seen->ButtonSave->click();
            });
        };
        QVERIFY(openStartupConnection(run.app.context, {}, {}));
        QVERIFY(seen);
        QCOMPARE(run.app.messages.questions.size(), 1);
        const QString asked = run.app.messages.questions[0].text;
        // The question carries the failure headline on its first line and ends with the offer to
        // change the settings.
        QVERIFY2(asked.startsWith(connect_failure::accountRefused + '\n'), qPrintable(asked));
        QVERIFY(asked.endsWith("\n\nИзменить настройки подключения?"));
        QVERIFY(run.app.data.ADO_DB.isOpen());
        QCOMPARE(AppConfig::load(run.file()).connection.password, QStringLiteral("qowmzat"));
    }

    void startupEndsWhenTheOperatorDeclines()
    {
        Run run;
        run.app.messages.answers = {false};
        // Declining ends start-up without an open connection and without writing a settings file.
        QVERIFY(!openStartupConnection(run.app.context, {}, {}));
        QCOMPARE(run.app.messages.questions.size(), 1);
        QVERIFY(!run.app.data.ADO_DB.isOpen());
        QVERIFY(!QFile::exists(run.file()));
    }

    // A new workplace has no settings file: the dialog comes before any
    // connection is tried, and start-up connects with what was saved.
    void firstStartAsksForTheSettingsBeforeConnecting()
    {
        Run run;
        // Loading from the missing file gives the built-in settings of a new workplace. Its
        // firstStart flag makes start-up ask for the settings before it connects.
        run.app.context.config = AppConfig::load(run.file());
        // Starts non-empty, so a later empty value can only come from reading the connection
        // string while the dialog was open.
        QString triedBefore = "none yet";
        SettingsDialog* seen = nullptr;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!seen)
                return;
            triedBefore = run.app.data.ADO_DB.connectionString();
            fill(*seen, testServer());
            seen->ButtonSave->click();
        });
        QVERIFY(openStartupConnection(run.app.context, {}, {}));
        QVERIFY(seen);
        // No connection had been tried when the dialog appeared.
        QCOMPARE(triedBefore, QString());
        QVERIFY(run.app.messages.questions.isEmpty());
        QVERIFY(run.app.data.ADO_DB.isOpen());
        QVERIFY(run.app.data.ADO_DB.connectionString().contains(";SERVER=" + testdb::host() + ";"));
        // Saving clears firstStart, and the file now holds the entered server.
        QVERIFY(!run.app.context.config.firstStart);
        QCOMPARE(AppConfig::load(run.file()).connection.server, testdb::host());
    }

    void firstStartEndsWhenTheSettingsAreCancelled()
    {
        Run run;
        run.app.context.config = AppConfig::load(run.file());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            // Cancelling on first start ends start-up with no connection tried, no question asked
            // and no file written.
            dialog->ButtonCancel->click();
        });
        QVERIFY(!openStartupConnection(run.app.context, {}, {}));
        QVERIFY(seen);
        QVERIFY(run.app.messages.questions.isEmpty());
        QVERIFY(run.app.data.ADO_DB.connectionString().isEmpty());
        QVERIFY(!QFile::exists(run.file()));
    }

    // Saved in the login window, another server or database shows above its
    // fields at once: it is where "Вход" connects next.
    void loginWindowNamesTheSavedServer()
    {
        Run run;
        run.app.connectAsSys();
        JournalWindow journal(run.app.context);
        LoginWindow login(run.app.context, journal, {}, {});
        login.show();
        // Label3 names the server and database from the settings. After a save it shows the new
        // ones at once, although db.plant is never reached.
        QCOMPARE(login.Label3->text(), "Сервер: " + testdb::host() + ", БД: vesna_dev");
        whileModal(
            *login.Settings,
            [&] {
                Fields f = testServer();
                f.server = "db.plant";
                f.database = "vesna_prod";
                fill(*login.Settings, f);
                login.Settings->ButtonSave->click();
            },
            [&] { login.ButtonSettings->click(); });
        QVERIFY(run.app.messages.errors.isEmpty());
        QCOMPARE(login.Label3->text(), QStringLiteral("Сервер: db.plant, БД: vesna_prod"));
    }

    void startupFollowsTheCommandLine()
    {
        Run run;
        // The saved server cannot be reached, but the command-line server and database take
        // precedence. Start-up therefore connects without asking anything.
        run.app.context.config.connection.server = "/nonexistent-folder";
        run.app.context.config.connection.password = "qowmzat";
        QVERIFY(openStartupConnection(run.app.context, testdb::host(), "vesna_dev"));
        QVERIFY(run.app.messages.questions.isEmpty());
        QVERIFY(run.app.data.ADO_DB.connectionString().contains(";SERVER=" + testdb::host() + ";"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_SettingsDialog.moc"
