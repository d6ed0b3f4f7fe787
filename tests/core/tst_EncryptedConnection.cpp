/*
 * Connects through the real driver to SslTestServer, which initTestCase starts, to check
 * encryption modes, certificate checks and failure headlines. The settings helper builds each case
 * from the built-in connection, pointed at the test server's port. Because slots run in the order
 * they are declared, the last two switch the server to accepting only encrypted connections and
 * then to no encryption, and everything before them sees the server's first setup.
 */
#include "SslTestServer.h"
#include "core/ConnectFailure.h"
#include "core/ConnectionCheck.h"
#include "core/ErrorGuard.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <QtTest>

Q_DECLARE_METATYPE(db::ConnectionParams)

// Encryption through the real driver, against a server of the test's own that
// speaks SSL with a certificate for localhost signed by the test's authority.
class TestEncryptedConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString failed = m_server.start();
        // Any text from start is the reason the server did not start, and it is printed with the
        // failure.
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // The program's own connection, built from the settings, is encrypted:
    // the server says so of the session.
    void requireConnectsEncrypted()
    {
        db::Connection connection;
        connection.setConnectionString(db::buildConnectionString(settings("require")));
        connection.open();
        // pg_stat_ssl has one row per backend, and pg_backend_pid picks this session's row.
        // Casting ssl to int lets the query read it as an integer.
        db::Query ssl(connection, "select ssl::int as ssl, version from pg_stat_ssl "
                                  "where pid = pg_backend_pid()");
        ssl.open();
        QCOMPARE(ssl.integer("ssl"), 1);
        QVERIFY(ssl.text("version").startsWith("TLS"));
    }

    void checkTellsEncryptedFromPlain_data()
    {
        QTest::addColumn<db::ConnectionParams>("params");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("disable") << settings("disable") << false;
        QTest::newRow("allow: the server is asked in plain first") << settings("allow") << false;
        // With prefer, require and the verify modes the server is asked for SSL, so these
        // connections are encrypted.
        QTest::newRow("prefer") << settings("prefer") << true;
        QTest::newRow("require") << settings("require") << true;
        // The root certificate travels in a path with a blank and a semicolon.
        QTest::newRow("verify-ca, the right authority")
            << settings("verify-ca", m_server.authority()) << true;
        // Only this row connects to "localhost", the name the server's certificate carries.
        QTest::newRow("verify-full, the right authority and host name")
            << settings("verify-full", m_server.authority(), "localhost") << true;
    }
    void checkTellsEncryptedFromPlain()
    {
        QFETCH(db::ConnectionParams, params);
        QFETCH(bool, encrypted);
        const ConnectionCheck check = checkConnection(params);
        QVERIFY2(check.connected, qPrintable(check.text));
        QCOMPARE(check.encrypted, encrypted);
        // The expected text names the server as configured, with the test server's port, as the
        // primary, and then gives the encryption sentence.
        QCOMPARE(check.text,
                 QString("Соединение установлено: сервер %1:%2, основной. ")
                         .arg(params.server)
                         .arg(m_server.port()) +
                     (encrypted ? "Соединение зашифровано."
                                : "Соединение не зашифровано: данные, в том числе пароль, идут по "
                                  "сети открыто."));
    }

    void unverifiedServerIsRefusedPlainly_data()
    {
        QTest::addColumn<db::ConnectionParams>("params");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("driverText");
        // A certificate from an unrelated authority fails the same way under verify-full and
        // verify-ca.
        QTest::newRow("verify-full, an unrelated authority")
            << settings("verify-full", m_server.strangerAuthority(), "localhost")
            << connect_failure::untrustedCertificate << "certificate verify failed";
        QTest::newRow("verify-ca, an unrelated authority")
            << settings("verify-ca", m_server.strangerAuthority())
            << connect_failure::untrustedCertificate << "certificate verify failed";
        QTest::newRow("verify-full, the certificate names another host")
            << settings("verify-full", m_server.authority(), "127.0.0.1")
            << connect_failure::hostMismatch << "does not match host name";
    }
    void unverifiedServerIsRefusedPlainly()
    {
        QFETCH(db::ConnectionParams, params);
        QFETCH(QString, headline);
        QFETCH(QString, driverText);
        const ConnectionCheck check = checkConnection(params);
        QVERIFY(!check.connected);
        // The check's text must start with the headline on a line of its own, with the driver's
        // words after it.
        QVERIFY2(check.text.startsWith(headline + '\n'), qPrintable(check.text));
        QVERIFY2(check.text.contains(driverText), qPrintable(check.text));
        // Start-up and every error box read the same through the error display.
        QCOMPARE(openFailure(params).section('\n', 0, 0), headline);
    }

    void serverAcceptingOnlyEncryptedRefusesDisable()
    {
        // From here on the server refuses plain connections, which also holds for the slots that
        // follow.
        const QString failed = m_server.acceptOnlyEncrypted();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const ConnectionCheck plain = checkConnection(settings("disable"));
        QVERIFY(!plain.connected);
        QVERIFY2(plain.text.startsWith(connect_failure::encryptionRequired + '\n'),
                 qPrintable(plain.text));
        QVERIFY2(plain.text.contains("no encryption"), qPrintable(plain.text));
        QCOMPARE(openFailure(settings("disable")).section('\n', 0, 0),
                 connect_failure::encryptionRequired);

        // The same server still takes an encrypted, fully verified connection.
        const ConnectionCheck encrypted =
            checkConnection(settings("verify-full", m_server.authority(), "localhost"));
        QVERIFY2(encrypted.connected && encrypted.encrypted, qPrintable(encrypted.text));
    }

    void serverWithoutEncryptionRefusesRequire()
    {
        // Now the server offers no SSL at all.
        const QString failed = m_server.withoutEncryption();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const ConnectionCheck check = checkConnection(settings("require"));
        QVERIFY(!check.connected);
        QVERIFY2(check.text.startsWith(connect_failure::encryptionUnsupported + '\n'),
                 qPrintable(check.text));
        // Prefer falls back to a plain connection, so it still connects.
        QVERIFY(checkConnection(settings("prefer")).connected);
    }

private:
    db::ConnectionParams settings(const QString& sslMode, const QString& rootCert = {},
                                  const QString& host = QStringLiteral("127.0.0.1")) const
    {
        db::ConnectionParams params = db::builtInConnection(host);
        params.port = m_server.port();
        params.sslMode = sslMode;
        params.sslRootCert = rootCert;
        return params;
    }

    // What the error display shows when the program's connection cannot open.
    static QString openFailure(const db::ConnectionParams& params)
    {
        db::Connection connection;
        connection.setConnectionString(db::buildConnectionString(params));
        try {
            connection.open();
        } catch (...) {
            return ErrorGuard::describe(std::current_exception());
        }
        return QStringLiteral("connected");
    }

    // Started once in initTestCase and switched by the later slots, so its state carries from one
    // slot to the next.
    SslTestServer m_server;
};

QTEST_GUILESS_MAIN(TestEncryptedConnection)
#include "tst_EncryptedConnection.moc"
