/*
 * Checks that answeringServer, given the configured server list plus the address and port the
 * server reported, returns the "host:port" text that names it. Each data row holds the settings
 * text, the reported address (empty for a socket connection), the port, and the expected name. The
 * helper below turns the settings text into the list the function takes.
 */
#include "core/AnsweringServer.h"

#include <QtTest>

namespace {
// "host:port;host:port" as the settings would hold them.
QList<db::ServerAddress> servers(const QString& text)
{
    QList<db::ServerAddress> list;
    for (const QString& part : text.split(u';')) {
        // Splitting at the last colon keeps any earlier colons in the host, so
        // "/var/run/postgresql:5432" gives host "/var/run/postgresql" and port 5432.
        const qsizetype colon = part.lastIndexOf(u':');
        list.append({part.left(colon), part.mid(colon + 1).toInt()});
    }
    return list;
}
} // namespace

// Which configured server the check names after the server told its address
// and port.
class TestAnsweringServer : public QObject {
    Q_OBJECT
private slots:
    void theServerIsNamedAsConfigured_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("named");
        QTest::newRow("one server by its name") << "db.plant:5432"
                                                << "10.0.0.5" << 5432 << "db.plant:5432";
        // An empty reported address stands for a connection over the socket folder.
        QTest::newRow("one socket folder") << "/var/run/postgresql:5432"
                                           << "" << 5432 << "/var/run/postgresql:5432";
        QTest::newRow("the port tells two servers apart") << "db1:5432;db2:5433"
                                                          << "10.0.0.6" << 5433 << "db2:5433";
        QTest::newRow("one port, servers written as addresses")
            << "10.0.0.5:5432;10.0.0.6:5432"
            << "10.0.0.6" << 5432 << "10.0.0.6:5432";
        // Two names share one port, so nothing tells them apart and the expected name is the
        // reported address itself.
        QTest::newRow("one port, servers written as names: the address")
            << "db1:5432;db2:5432"
            << "10.0.0.6" << 5432 << "10.0.0.6:5432";
        // The IPv6 address is expected in brackets, which keeps its own colons apart from the one
        // before the port.
        QTest::newRow("an IPv6 address in brackets") << "db1:5432;db2:5432"
                                                     << "::1" << 5432 << "[::1]:5432";
        QTest::newRow("over the socket of a list") << "/var/run/postgresql:5432;db2:5432"
                                                   << "" << 5432 << "/var/run/postgresql:5432";
        // Over TCP the socket folder is passed over even though it has the same port, and db2 is
        // named.
        QTest::newRow("over TCP, a socket folder in the list")
            << "/var/run/postgresql:5432;db2:5432"
            << "10.0.0.6" << 5432 << "db2:5432";
        QTest::newRow("two servers on one machine") << "127.0.0.1:40001;127.0.0.1:40002"
                                                    << "127.0.0.1" << 40002 << "127.0.0.1:40002";
        // When no entry has the port, the expected name is simply the reported address and port.
        QTest::newRow("a port none of them has") << "db1:5432;db2:5433"
                                                 << "10.0.0.9" << 6432 << "10.0.0.9:6432";
    }
    void theServerIsNamedAsConfigured()
    {
        QFETCH(QString, configured);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, named);
        QCOMPARE(answeringServer(servers(configured), address, port), named);
    }
};

QTEST_GUILESS_MAIN(TestAnsweringServer)
#include "tst_AnsweringServer.moc"
