/*
 * Checks how the program finds and names the PostgreSQL ODBC driver. choosePostgresDriver picks
 * the driver to use from the installed names, and driverOfConnectionString reads the DRIVER key
 * back from a string. buildConnectionString writes a named driver braced, and Connection::open
 * reports a missing driver with the text from missingDriverText.
 */
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseError.h"
#include "db/OdbcDrivers.h"

#include <QtTest>

class TestOdbcDrivers : public QObject {
    Q_OBJECT
private slots:
    void firstKnownPostgresDriverIsChosen_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        // The result is the known spelling, not necessarily the installed one.
        QTest::newRow("Windows' 64-bit installer")
            << QStringList{"SQL Server", "PostgreSQL ANSI(x64)", "PostgreSQL Unicode(x64)"}
            << "PostgreSQL Unicode(x64)";
        // Names match without regard to case. The known spelling "PostgreSQL UNICODE" is returned.
        QTest::newRow("Debian, other case")
            << QStringList{"PostgreSQL ANSI", "PostgreSQL Unicode"} << "PostgreSQL UNICODE";
        // The Windows name wins even when it is installed second.
        QTest::newRow("both: the Windows name first")
            << QStringList{"PostgreSQL UNICODE", "postgresql unicode(x64)"}
            << "PostgreSQL Unicode(x64)";
        // An ANSI driver is never chosen, so an empty result means no usable driver.
        QTest::newRow("ANSI only: it takes no wide parameters")
            << QStringList{"PostgreSQL ANSI(x64)"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void firstKnownPostgresDriverIsChosen()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QCOMPARE(db::choosePostgresDriver(installed), chosen);
    }

    void driverIsReadFromTheConnectionString_data()
    {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("driver");
        QTest::newRow("first") << "DRIVER={PostgreSQL Unicode(x64)};DATABASE=d"
                               << "PostgreSQL Unicode(x64)";
        // The key matches in any case and wherever it stands, with blanks around it trimmed.
        QTest::newRow("later, any case") << "DATABASE=d; driver = {PostgreSQL UNICODE};"
                                         << "PostgreSQL UNICODE";
        QTest::newRow("none") << "DSN=workshop;UID=sys"
                              << "";
        // "DRIVER=" inside a password does not start a key, so no driver is read.
        QTest::newRow("a password that looks like one") << "PWD=xDRIVER={a};DATABASE=d"
                                                        << "";
    }
    void driverIsReadFromTheConnectionString()
    {
        QFETCH(QString, connectionString);
        QFETCH(QString, driver);
        QCOMPARE(db::driverOfConnectionString(connectionString), driver);
    }

    void namedDriverGoesIntoTheString()
    {
        db::ConnectionParams params = db::builtInConnection("srv");
        params.driver = "PostgreSQL Unicode(x64)";
        QVERIFY(db::buildConnectionString(params).startsWith(
            "DRIVER={PostgreSQL Unicode(x64)};DATABASE=vesna_dev;SERVER=srv;"));
        // A closing brace in the driver's name is doubled inside its braces.
        params.driver = "odd}name";
        QVERIFY(db::buildConnectionString(params).startsWith("DRIVER={odd}}name};"));
    }

    // Without the driver the operator reads which one to install, not the
    // driver manager's IM002 text.
    void missingDriverIsNamedInWords()
    {
        db::Connection connection;
        connection.setConnectionString("DRIVER={No Such Driver 42};DATABASE=d;SERVER=localhost");
        try {
            connection.open();
            QFAIL("the connection opened without its driver");
        } catch (const db::ConnectFailed& failure) {
            // The message must be exactly the missingDriverText for the name in the string, and it
            // names the driver to install.
            QCOMPARE(failure.message(), db::missingDriverText("No Such Driver 42"));
            QVERIFY(failure.message().contains("PostgreSQL Unicode(x64)"));
        }
    }
};

QTEST_GUILESS_MAIN(TestOdbcDrivers)
#include "tst_OdbcDrivers.moc"
