/*
 * Runs piecework-db status against a test server of its own that takes only encrypted connections.
 * Each case is one mix of --sslmode, --sslrootcert and PGSSLMODE, and the test checks whether the
 * tool got through. A failed start or a failed switch to encrypted-only stops every case in
 * initTestCase.
 */
#include "SslTestServer.h"
#include "ToolServer.h"

#include <QtTest>

using namespace tool_server;

// piecework-db over an encrypted connection: the server's certificate checked
// against the site's authority, the options over libpq's environment.
class TestDbToolEncrypted : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The switch to encrypted-only is tried only after a clean start; either failure ends up
        // in the one message.
        QString failed = m_server.start();
        if (failed.isEmpty())
            failed = m_server.acceptOnlyEncrypted();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void connectsAsTheOptionsSay_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("environmentMode");
        QTest::addColumn<bool>("connected");
        const QString authority = m_server.authority();
        QTest::newRow("verify-full with the site's authority")
            << QStringList{"--sslmode", "verify-full", "--sslrootcert", authority} << "" << true;
        // Option and environment disagree here and the connection must still succeed, so the
        // option wins.
        QTest::newRow("the options over PGSSLMODE")
            << QStringList{"--sslmode", "verify-full", "--sslrootcert", authority} << "disable"
            << true;
        QTest::newRow("PGSSLMODE when no option says")
            << QStringList{"--sslrootcert", authority} << "verify-full" << true;
        QTest::newRow("verify-full with a stranger's authority")
            << QStringList{"--sslmode", "verify-full", "--sslrootcert",
                           m_server.strangerAuthority()}
            << "" << false;
        // The server refuses a plain connection, so this case fails without any certificate in
        // play.
        QTest::newRow("plain to a server that takes only encrypted")
            << QStringList{"--sslmode", "disable"} << "" << false;
    }
    void connectsAsTheOptionsSay()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, environmentMode);
        QFETCH(bool, connected);
        QProcessEnvironment environment;
        // The password comes only from this environment, since toolWithEnvironment leaves the
        // connection to it.
        environment.insert("PGPASSWORD", "qowmzat");
        if (!environmentMode.isEmpty())
            environment.insert("PGSSLMODE", environmentMode);
        const Outcome outcome = toolWithEnvironment(QStringList{"status", "-h", "localhost", "-p",
                                                                QString::number(m_server.port()),
                                                                "-U", "sys", "-d", "vesna_dev"} +
                                                        options,
                                                    environment);
        // An empty database: the tool reached it and found no workshop there.
        if (connected) {
            QVERIFY2(outcome.code == 6, qPrintable(outcome.err));
        } else {
            // Every failed connection, a stranger's certificate or a refused plain link alike,
            // gives code 1 and names the database.
            QCOMPARE(outcome.code, 1);
            QVERIFY2(outcome.err.contains("Нет соединения с базой vesna_dev"),
                     qPrintable(outcome.err));
        }
    }

private:
    SslTestServer m_server;
};

QTEST_GUILESS_MAIN(TestDbToolEncrypted)
#include "tst_DbToolEncrypted.moc"
