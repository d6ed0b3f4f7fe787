/*
 * Runs piecework-db replication status against a private server started in initTestCase, with no
 * standbys attached. It runs once as the server starts, then with synchronous_standby_names
 * pointing at a standby that does not exist. The second run must give exit code 7 and a warning at
 * the very start of stderr.
 */
#include "SslTestServer.h"
#include "ToolServer.h"

#include <QtTest>

using namespace tool_server;

// piecework-db replication status against a server of the test's own, whose
// settings the test may change without stopping the shared test server.
class TestDbToolReplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString failed = m_server.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void aPrimaryWithoutStandbys()
    {
        const Outcome outcome = status();
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
        QVERIFY2(outcome.out.contains("— основной.") &&
                     outcome.out.contains("Резервных серверов не подключено."),
                 qPrintable(outcome.out));
    }

    // Asked to wait for a standby that is not there, the primary would hold
    // every commit: the tool says so and exits with 7.
    void aMissingSynchronousStandbyIsSaidFirst()
    {
        setSynchronousStandby("standby1");
        const Outcome outcome = status();
        // The reset comes before any check, so a failing comparison does not leave the private
        // server with the setting in place. The final status, expected 0, shows the reset took
        // hold.
        setSynchronousStandby({});
        QCOMPARE(outcome.code, 7);
        QVERIFY2(outcome.err.startsWith("Внимание: Задан синхронный резервный сервер "
                                        "(synchronous_standby_names = 'standby1')"),
                 qPrintable(outcome.err));
        QCOMPARE(status().code, 0);
    }

private:
    Outcome status()
    {
        QProcessEnvironment environment;
        // An empty environment and --sslmode disable, so only these options decide the connection.
        return toolWithEnvironment({"replication", "status", "-h", "127.0.0.1", "-p",
                                    QString::number(m_server.port()), "-U", "pwadmin", "-d",
                                    "postgres", "--sslmode", "disable"},
                                   environment);
    }
    void setSynchronousStandby(const QString& names)
    {
        QProcessEnvironment environment;
        const QString sql = names.isEmpty()
                                ? QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names")
                                : QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = "
                                                 "'%1'")
                                      .arg(names);
        // ALTER SYSTEM only writes the setting; pg_reload_conf applies it. The short sleep gives
        // the reload time before the next status reads it.
        const Outcome set =
            psqlAs("pwadmin", {}, "postgres",
                   (sql + ";\nSELECT pg_reload_conf();\nSELECT pg_sleep(0.2);\n").toUtf8(),
                   {"-h", "127.0.0.1", "-p", QString::number(m_server.port())});
        QVERIFY2(set.code == 0, qPrintable(set.err));
    }

    SslTestServer m_server;
};

QTEST_GUILESS_MAIN(TestDbToolReplication)
#include "tst_DbToolReplication.moc"
