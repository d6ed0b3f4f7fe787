#include "db/ConnectionString.h"

#include <QtTest>

class TestConnectionString : public QObject {
    Q_OBJECT
private slots:
    void valuesGoInAsTheyAreOrBraced_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "vesna_dev"
                               << "vesna_dev";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("socket folder") << "/var/run/postgresql"
                                       << "/var/run/postgresql";
        QTest::newRow("cyrillic") << "пароль"
                                  << "пароль";
        QTest::newRow("semicolon") << "a;UID=evil"
                                   << "{a;UID=evil}";
        QTest::newRow("open brace") << "a{b"
                                    << "{a{b}";
        QTest::newRow("close brace doubled") << "x};PWD=y"
                                             << "{x}};PWD=y}";
        QTest::newRow("surrounding blank") << " pw"
                                           << "{ pw}";
    }
    void valuesGoInAsTheyAreOrBraced()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(db::connectionValue(value), written);
    }

    void fragmentsComeInTheirOrder()
    {
        const QString s = db::buildConnectionString({"base", "srv", "user", "pw"});
        QVERIFY(s.startsWith("DRIVER={PostgreSQL UNICODE};DATABASE=base;SERVER=srv;PORT=5432;"
                             "UID=user;PWD=pw;SSLmode=allow;ReadOnly=0;Protocol=7.4;"));
        QVERIFY(s.contains(";MaxLongVarcharSize=8190;Debug=0;CommLog=0;UseDeclareFetch=0;"));
        QVERIFY(s.contains(";UpdatableCursors=1;TrueIsMinus1=0;BI=0;"));
        QVERIFY(s.endsWith("LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1"));
    }

    void bracedPasswordCannotAddKeys()
    {
        const QString s = db::buildConnectionString({"base", "srv", "user", "x;UID=sys"});
        QVERIFY(s.contains("UID=user;PWD={x;UID=sys};SSLmode"));
        QCOMPARE(s.count("UID=user"), 1);
    }

    void builtInConnectionUsesTheServiceAccount()
    {
        const QString s = db::buildConnectionString(db::builtInConnection("10.0.0.5"));
        QVERIFY(s.startsWith("DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=10.0.0.5;"
                             "PORT=5432;UID=sys;PWD=qowmzat;SSLmode=allow;"));
    }

    // The start-up connection follows the command line when it names both a
    // server and a database; otherwise the configured server.
    void startupConnectionFollowsTheCommandLine_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expectedServer");
        QTest::addColumn<QString>("expectedDatabase");
        QTest::newRow("no arguments") << ""
                                      << ""
                                      << "config-host"
                                      << "vesna_dev";
        QTest::newRow("both") << "10.0.0.5"
                              << "vesna_prod"
                              << "10.0.0.5"
                              << "vesna_prod";
        QTest::newRow("server only") << "10.0.0.5"
                                     << ""
                                     << "config-host"
                                     << "vesna_dev";
        QTest::newRow("database only") << ""
                                       << "vesna_prod"
                                       << "config-host"
                                       << "vesna_dev";
    }
    void startupConnectionFollowsTheCommandLine()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, expectedServer);
        QFETCH(QString, expectedDatabase);
        const db::ConnectionParams params =
            db::startupConnection(QStringLiteral("config-host"), server, database);
        QCOMPARE(params.server, expectedServer);
        QCOMPARE(params.database, expectedDatabase);
        QCOMPARE(params.login, QStringLiteral("sys"));
    }
};

QTEST_GUILESS_MAIN(TestConnectionString)
#include "tst_ConnectionString.moc"
