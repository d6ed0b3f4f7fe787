/*
 * Tests three small services without a database. ErrorGuard runs an action, reports any exception
 * through the injected ScriptedMessages and tells whether the action finished. BuildStamp turns a
 * moment into a date number and a seconds-of-day number, and orders two stamps. AppConfig loads
 * settings from an ini file over built-in defaults and finds that file's path. The guard tests
 * read what the scripted messages recorded, so no message box is shown.
 */
#include "ScriptedMessages.h"
#include "core/AppConfig.h"
#include "core/BuildStamp.h"
#include "core/ErrorGuard.h"
#include "db/DatabaseError.h"

#include <QTemporaryDir>
#include <QtTest>

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void guardShowsTheErrorAndStopsTheAction()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        int stepsDone = 0;
        // The throw leaves the lambda after the first increment, so stepsDone stays at 1. The
        // guard catches the exception, so run returns false.
        const bool finished = guard.run([&] {
            ++stepsDone;
            throw db::DatabaseError("ERROR: permission denied for table person");
            ++stepsDone;
        });
        QVERIFY(!finished);
        QCOMPARE(stepsDone, 1);
        QCOMPARE(messages.errors.size(), 1);
        QCOMPARE(messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.errors[0].text,
                 QStringLiteral("ERROR: permission denied for table person"));
    }

    void guardShowsAnyOtherErrorToo()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        // Exceptions other than DatabaseError are reported with their own text too.
        QVERIFY(!guard.run([] { throw std::runtime_error("boom"); }));
        QVERIFY(!guard.run([] { throw db::ConversionError("\"x1\" не является целым числом"); }));
        // An action that throws nothing makes run return true and adds no error, so the count
        // stays at two.
        QVERIFY(guard.run([] {}));
        QCOMPARE(messages.errors.size(), 2);
        QCOMPARE(messages.errors[0].text, QStringLiteral("boom"));
        QCOMPARE(messages.errors[1].text, QStringLiteral("\"x1\" не является целым числом"));
    }

    void buildStampOfAMoment()
    {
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
        QTest::newRow("later date") << 20240102 << 10 << 20240101 << 80000 << true;
        QTest::newRow("same date later time") << 20240101 << 11 << 20240101 << 10 << true;
        QTest::newRow("equal") << 20240101 << 10 << 20240101 << 10 << false;
        // The date decides first: a larger time on an earlier date is still older, and equal
        // stamps are not newer.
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
        // A missing file yields the defaults, not an error.
        const AppConfig defaults = AppConfig::load(missing);
        QCOMPARE(defaults.defaultServer, QStringLiteral("localhost"));
        QCOMPARE(defaults.restrictedLogins, (QStringList{"otk1", "otk2", "otk3"}));

        const QString path = dir.filePath("piecework.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[database]\nserver=/tmp/pg socket\n[roles]\nrestricted1=master\nrestricted3=Мастер\n");
        file.close();
        const AppConfig config = AppConfig::load(path);
        QCOMPARE(config.defaultServer, QStringLiteral("/tmp/pg socket"));
        // Each restrictedN key replaces the Nth default login, and an absent key keeps its
        // default: master, otk2, Мастер.
        QCOMPARE(config.restrictedLogins, (QStringList{"master", "otk2", "Мастер"}));

        QFile blank(dir.filePath("blank.ini"));
        QVERIFY(blank.open(QIODevice::WriteOnly));
        blank.write("[roles]\nrestricted1=\nrestricted2= otk7 \n");
        blank.close();
        // An empty restricted1 drops that slot instead of keeping otk1. Values are trimmed, so the
        // list becomes otk7 and the untouched otk3.
        QCOMPARE(AppConfig::load(blank.fileName()).restrictedLogins, (QStringList{"otk7", "otk3"}));

        // The environment variable overrides the path. Without it, the path ends in a piecework
        // folder.
        qputenv("PIECEWORK_CONFIG", path.toLocal8Bit());
        QCOMPARE(AppConfig::filePath(), path);
        qunsetenv("PIECEWORK_CONFIG");
        QVERIFY(AppConfig::filePath().endsWith("/piecework/piecework.ini"));
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_Services.moc"
