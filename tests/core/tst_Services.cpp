/*
 * Exercises the services around failures and configuration. ErrorGuard runs an action, catches
 * what it throws and reports it through a message sink; here that sink is ScriptedMessages, which
 * records each error's title and text for the checks. After setLog, the same guard also writes
 * technical detail to an ErrorLog file. BuildStamp packs a moment into a date number and a
 * seconds-of-day number and orders stamps. AppConfig loads connection settings, restricted logins
 * and report servers from an ini file, falling back to defaults, and temporary directories keep
 * every written file apart.
 */
#include "ScriptedMessages.h"
#include "core/AppConfig.h"
#include "core/BuildStamp.h"
#include "core/ErrorGuard.h"
#include "core/ErrorLog.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Registers std::function<void()> with Qt's meta-type system so it can be a QTest data column in
// databaseErrorsReadFirstWhatToDo.
Q_DECLARE_METATYPE(std::function<void()>)

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void guardShowsTheErrorAndStopsTheAction()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        int stepsDone = 0;
        // run returns whether the action finished; this action throws after one step.
        const bool finished = guard.run([&] {
            ++stepsDone;
            throw db::DatabaseError("ERROR: permission denied for table person");
            // This line is never reached: the count of 1 checked below shows the guard ends the
            // action at the throw.
            ++stepsDone;
        });
        QVERIFY(!finished);
        QCOMPARE(stepsDone, 1);
        QCOMPARE(messages.errors.size(), 1);
        // A DatabaseError built from text alone carries no state, so its text is shown unchanged
        // with no headline in front.
        QCOMPARE(messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.errors[0].text,
                 QStringLiteral("ERROR: permission denied for table person"));
    }

    void guardShowsAnyOtherErrorToo()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        // Any std exception is caught: a runtime_error shows its what() text and a ConversionError
        // its own message. An action that returns normally makes run return true and shows
        // nothing, hence two errors for three runs.
        QVERIFY(!guard.run([] { throw std::runtime_error("boom"); }));
        QVERIFY(!guard.run([] { throw db::ConversionError("\"x1\" не является целым числом"); }));
        QVERIFY(guard.run([] {}));
        QCOMPARE(messages.errors.size(), 2);
        QCOMPARE(messages.errors[0].text, QStringLiteral("boom"));
        QCOMPARE(messages.errors[1].text, QStringLiteral("\"x1\" не является целым числом"));
    }

    void databaseErrorsReadFirstWhatToDo_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("shown");

        // Each row throws the way the data layer would and gives the exact text the single error
        // message must carry.
        QTest::newRow("refused delete")
            << std::function<void()>([] {
                   throw db::DatabaseError("ERROR: update or delete on table \"vid_oper\" violates "
                                           "foreign key constraint",
                                           "23503");
               })
            << "Запись нельзя удалить: на неё ссылаются другие данные.\n"
               "ERROR: update or delete on table \"vid_oper\" violates foreign key constraint";
        // A syntax error (42601) has no headline of its own, so it gets the generic refusal above
        // the driver's text.
        QTest::newRow("any other server error") << std::function<void()>([] {
            throw db::DatabaseError("ERROR: syntax error at end of input", "42601");
        }) << "Сервер отказал в выполнении действия.\nERROR: syntax error at end of input";
        // ConnectionRestored and OutcomeUnknown show only their own sentence with no driver text
        // appended, while ConnectionUnavailable, like a plain DatabaseError, keeps the driver's
        // words under its headline.
        QTest::newRow("lost and restored") << std::function<void()>([] {
            throw db::ConnectionRestored("FATAL: terminating connection due to administrator "
                                         "command;\nThe connection has been lost",
                                         "57P01");
        }) << "Связь с сервером была потеряна и восстановлена. Повторите действие.";
        // Whether the write was kept is unknown, so the text asks the operator to refresh and
        // check the data before repeating.
        QTest::newRow("lost during a write that may have been kept")
            << std::function<void()>([] {
                   throw db::OutcomeUnknown("server closed the connection unexpectedly", "08S01");
               })
            << "Связь с сервером прервалась во время записи, и неизвестно, сохранены ли "
               "изменения. Обновите окно и проверьте данные, прежде чем повторять действие.";
        QTest::newRow("server out of reach")
            << std::function<void()>([] {
                   throw db::ConnectionUnavailable(
                       "connection to server on socket \"/tmp/x\" failed", "08001");
               })
            << "Сервер базы данных недоступен. Проверьте сеть и повторите действие через несколько "
               "минут; если связь не появится, обратитесь к администратору.\n"
               "connection to server on socket \"/tmp/x\" failed";
        // As the data layer raises it: the sentence cleaned, the driver's words kept as detail.
        QTest::newRow("server's refusal of a rule as its sentence alone")
            << std::function<void()>([] {
                   const QString raw = QStringLiteral(
                       "ERROR: Месяц 03.2024 закрыт: запись выработки за него нельзя изменить.;\n"
                       "Error while executing the query");
                   // The third argument keeps the raw driver text apart from the cleaned message,
                   // and only the cleaned sentence is shown.
                   throw db::DatabaseError(db::serverRefusalText(raw), "PW001", raw);
               })
            << "Месяц 03.2024 закрыт: запись выработки за него нельзя изменить.";
        // A P0001 raise is not PW001: it keeps the generic headline and its raw text.
        QTest::newRow("another raised error keeps its headline") << std::function<void()>([] {
            throw db::DatabaseError("ERROR: запись 7 уже принята", "P0001");
        }) << "Сервер отказал в выполнении действия.\nERROR: запись 7 уже принята";
        QTest::newRow("client's own refusal as it is")
            << std::function<void()>([] { throw db::DatabaseError("Нет подключения к БД"); })
            << "Нет подключения к БД";
        // variantNumber and variantInteger throw when the value cannot be read as their type. The
        // message quotes the value but not the field name passed as the second argument; "12,5р"
        // and "A-1" both fail.
        QTest::newRow("number field that holds no number")
            << std::function<void()>([] { db::variantNumber(QStringLiteral("12,5р"), "price"); })
            << "Значение в базе данных не является числом: \"12,5р\".";
        QTest::newRow("integer field that holds no integer")
            << std::function<void()>([] { db::variantInteger(QStringLiteral("A-1"), "norma"); })
            << "Значение в базе данных не является целым числом: \"A-1\".";
    }
    void databaseErrorsReadFirstWhatToDo()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, shown);
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        // Each row's action must fail, so run returns false and exactly one message is shown.
        QVERIFY(!guard.run(fail));
        QCOMPARE(messages.errors.size(), 1);
        QCOMPARE(messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.errors[0].text, shown);
    }

    // The column and the driver's words stay out of the message but go to the log.
    void technicalDetailGoesToTheLogOnly()
    {
        // The log file lives in a temporary directory that is removed when the test ends.
        QTemporaryDir dir;
        ErrorLog log(dir.filePath("errors.log"));
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        // The log is passed by address and declared before the guard runs, so it exists for every
        // run below.
        guard.setLog(&log);
        QVERIFY(!guard.run([] { db::variantNumber(QStringLiteral("x"), "f_cons_qty"); }));
        QVERIFY(!guard.run([] {
            throw db::ConnectionRestored("SQLExecDirect unable due to the connection lost",
                                         "08S01");
        }));
        QCOMPARE(messages.errors.size(), 2);
        // Neither the field name nor the driver's phrase may reach the operator's messages.
        QVERIFY(!messages.errors[0].text.contains("f_cons_qty"));
        QVERIFY(!messages.errors[1].text.contains("SQLExecDirect"));
        QFile file(log.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString written = QString::fromUtf8(file.readAll());
        // Each log entry is the shown message, a newline, then the detail indented by four spaces;
        // for a conversion the detail names the field after the word поле.
        QVERIFY2(written.contains("Значение в базе данных не является числом: \"x\".\n    поле "
                                  "f_cons_qty"),
                 qPrintable(written));
        QVERIFY2(written.contains("Повторите действие.\n    SQLExecDirect unable due to the "
                                  "connection lost"),
                 qPrintable(written));
    }

    void buildStampOfAMoment()
    {
        // 21:50:24 becomes 21*3600 + 50*60 + 24 = 78624 seconds since midnight, the date becomes
        // the number yyyymmdd (20211208), and text joins the two with a dot.
        const BuildStamp stamp =
            BuildStamp::fromDateTime(QDateTime(QDate(2021, 12, 8), QTime(21, 50, 24)));
        QCOMPARE(stamp.date, 20211208);
        QCOMPARE(stamp.time, 78624);
        QCOMPARE(stamp.text(), QStringLiteral("20211208.78624"));
    }

    void stampOrderDateFirst_data()
    {
        QTest::addColumn<int>("d1");
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("d2");
        QTest::addColumn<int>("t2");
        QTest::addColumn<bool>("newer");
        // The date decides first: 20240102 at second 10 is newer than 20240101 at second 80000.
        // Time matters only on an equal date, and an equal stamp is not newer.
        QTest::newRow("later date") << 20240102 << 10 << 20240101 << 80000 << true;
        QTest::newRow("same date later time") << 20240101 << 11 << 20240101 << 10 << true;
        QTest::newRow("equal") << 20240101 << 10 << 20240101 << 10 << false;
        QTest::newRow("earlier date later time") << 20231231 << 86000 << 20240101 << 0 << false;
    }
    void stampOrderDateFirst()
    {
        QFETCH(int, d1);
        QFETCH(int, t1);
        QFETCH(int, d2);
        QFETCH(int, t2);
        QFETCH(bool, newer);
        QCOMPARE((BuildStamp{d1, t1}.isNewerThan(BuildStamp{d2, t2})), newer);
    }

    void configHasDefaultsAndReadsItsFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("none.ini");
        // A file that does not exist still loads, giving the defaults localhost and the three otk
        // logins.
        const AppConfig defaults = AppConfig::load(missing);
        QCOMPARE(defaults.connection.server, QStringLiteral("localhost"));
        QCOMPARE(defaults.restrictedLogins, (QStringList{"otk1", "otk2", "otk3"}));

        const QString path = dir.filePath("piecework.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each restrictedN key replaces one slot of the default list: restricted1 and restricted3
        // change the first and third entries while otk2 stays, giving master, otk2, Мастер.
        file.write(
            "[database]\nserver=/tmp/pg socket\n[roles]\nrestricted1=master\nrestricted3=Мастер\n");
        file.close();
        const AppConfig config = AppConfig::load(path);
        QCOMPARE(config.connection.server, QStringLiteral("/tmp/pg socket"));
        QCOMPARE(config.restrictedLogins, (QStringList{"master", "otk2", "Мастер"}));

        QFile blank(dir.filePath("blank.ini"));
        QVERIFY(blank.open(QIODevice::WriteOnly));
        // Values are trimmed, and an empty value drops its slot instead of keeping the default. An
        // empty restricted1, " otk7 " in slot two and the default otk3 give otk7, otk3.
        blank.write("[roles]\nrestricted1=\nrestricted2= otk7 \n");
        blank.close();
        QCOMPARE(AppConfig::load(blank.fileName()).restrictedLogins, (QStringList{"otk7", "otk3"}));

        // When PIECEWORK_CONFIG is set, its value is returned as the path. The variable is cleared
        // afterwards so the fallback path can be checked.
        qputenv("PIECEWORK_CONFIG", path.toLocal8Bit());
        QCOMPARE(AppConfig::filePath(), path);
        qunsetenv("PIECEWORK_CONFIG");
        QVERIFY(AppConfig::filePath().endsWith("/piecework/piecework.ini"));
    }

    // The report servers as the file spells them: none, one on the session's
    // port, several with a port each, and a mistake named rather than guessed.
    void reportServersComeFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("problem");
        // With no report_server key the list is empty and problem is empty too.
        QTest::newRow("none") << QByteArray() << QStringList{} << "";
        // A single server without report_port takes the session's port, here 6000 from the
        // [database] section written below.
        QTest::newRow("one, the session's port")
            << QByteArray("report_server=db2\n") << QStringList{"db2:6000"} << "";
        // Comma-separated servers pair with ports by position: db2 with 5433 and db3 with 5434.
        QTest::newRow("several, a port each")
            << QByteArray("report_server=db2, db3\nreport_port=5433, 5434\n")
            << QStringList{"db2:5433", "db3:5434"} << "";
        // A trailing comma is not dropped silently: the list comes back empty and problem names
        // the faulty value.
        QTest::newRow("a comma too many")
            << QByteArray("report_server=db2,\n") << QStringList{}
            << "В списке серверов «db2,» пропущен адрес: лишняя запятая.";
    }
    void reportServersComeFromTheFile()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, servers);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QFile file(dir.filePath("piecework.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each row's lines are appended after a fixed [database] section, so its keys fall into
        // that section.
        file.write("[database]\nserver=db1\nport=6000\n" + lines);
        file.close();
        const db::ServerList list = AppConfig::load(file.fileName()).reportServers();
        QStringList read;
        // Each server is written as host:port so the whole list can be compared with one QCOMPARE.
        for (const db::ServerAddress& server : list.servers)
            read << server.host + ':' + QString::number(server.port);
        QCOMPARE(read, servers);
        QCOMPARE(list.problem, problem);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_Services.moc"
