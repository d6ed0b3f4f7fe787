/*
 * Tests how server and port texts, as typed in the settings, are read. parseServerList either
 * returns the servers, pairing one port with every host or one port per host in order, or an empty
 * list with a Russian message. setServers stores the trimmed texts into ConnectionParams without
 * refusing anything. The last check proves that a stored value parses to a problem exactly when
 * the typed one did.
 */
#include "db/ConnectionString.h"
#include "db/ServerList.h"

#include <QtTest>

namespace {
// The servers as one line, "host:port" each, for comparing.
QString written(const QList<db::ServerAddress>& servers)
{
    // Joined with ';', so an empty list gives an empty string, which matches the null QString
    // expected on refusal.
    QStringList parts;
    for (const db::ServerAddress& server : servers)
        parts << server.host + u':' + QString::number(server.port);
    return parts.join(u';');
}

// The one message for any port that is empty, not a number or outside 1 to 65535.
const QString portRange = QStringLiteral("Порт сервера должен быть числом от 1 до 65535.");
} // namespace

// The servers and ports of the settings as an administrator types them.
class TestServerList : public QObject {
    Q_OBJECT
private slots:
    void serversAndPortsAreReadOrRefused_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("servers");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one server") << "db.plant"
                                    << "5432"
                                    << "db.plant:5432" << QString();
        // Only commas separate hosts; the blank inside a socket path stays part of it.
        QTest::newRow("socket folder with a blank") << "/tmp/pg socket"
                                                    << "5432"
                                                    << "/tmp/pg socket:5432" << QString();
        // A single port is shared by every host.
        QTest::newRow("two servers share a port") << "db1,db2"
                                                  << "6432"
                                                  << "db1:6432;db2:6432" << QString();
        QTest::newRow("a port each") << "db1,db2,10.0.0.7"
                                     << "5432,5433,5434"
                                     << "db1:5432;db2:5433;10.0.0.7:5434" << QString();
        QTest::newRow("blanks around commas") << "  db1 ,  db2 "
                                              << " 5432 , 5433 "
                                              << "db1:5432;db2:5433" << QString();
        QTest::newRow("a socket folder and a host")
            << "/var/run/postgresql, db2"
            << "5432"
            << "/var/run/postgresql:5432;db2:5432" << QString();
        QTest::newRow("lowest and highest port") << "db1,db2"
                                                 << "1,65535"
                                                 << "db1:1;db2:65535" << QString();
        // A text of blanks counts as no server at all.
        QTest::newRow("no server") << "  "
                                   << "5432" << QString() << "Укажите адрес сервера базы данных.";
        QTest::newRow("empty place between commas")
            << "db1,,db2"
            << "5432" << QString()
            << "В списке серверов «db1,,db2» пропущен адрес: лишняя запятая.";
        // A place holding only blanks is as empty as one holding nothing.
        QTest::newRow("blank place between commas")
            << "db1, ,db2"
            << "5432" << QString()
            << "В списке серверов «db1, ,db2» пропущен адрес: лишняя запятая.";
        // The message quotes the text trimmed: " db1, " is shown as «db1,».
        QTest::newRow("comma at the end")
            << " db1, "
            << "5432" << QString() << "В списке серверов «db1,» пропущен адрес: лишняя запятая.";
        QTest::newRow("comma at the start")
            << ",db1"
            << "5432" << QString() << "В списке серверов «,db1» пропущен адрес: лишняя запятая.";
        QTest::newRow("no port") << "db1"
                                 << " " << QString() << portRange;
        QTest::newRow("port no number") << "db1"
                                        << "54x32" << QString() << portRange;
        QTest::newRow("port 0") << "db1"
                                << "0" << QString() << portRange;
        QTest::newRow("port 65536") << "db1"
                                    << "65536" << QString() << portRange;
        // The minus sign makes the text no valid port, so it gets the same range message.
        QTest::newRow("negative port") << "db1"
                                       << "-5432" << QString() << portRange;
        // One bad port in a list refuses the whole list, and no servers are returned.
        QTest::newRow("one port of a list out of range") << "db1,db2"
                                                         << "5432,70000" << QString() << portRange;
        QTest::newRow("empty place among the ports")
            << "db1,db2"
            << "5432,,5433" << QString()
            << "В списке портов «5432,,5433» пропущен порт: лишняя запятая.";
        QTest::newRow("port list ending in a comma")
            << "db1,db2"
            << "5432," << QString() << "В списке портов «5432,» пропущен порт: лишняя запятая.";
        // Unless exactly one port is given, the counts must be equal; the message states both
        // counts.
        QTest::newRow("fewer ports than servers")
            << "db1,db2,db3"
            << "5432,5433" << QString()
            << "Портов указано 2, а серверов 3: укажите один порт для всех серверов или по порту "
               "на каждый, через запятую в том же порядке.";
        QTest::newRow("more ports than servers")
            << "db1"
            << "5432,5433" << QString()
            << "Портов указано 2, а серверов 1: укажите один порт для всех серверов или по порту "
               "на каждый, через запятую в том же порядке.";
        // When both texts are wrong, only the server problem is reported.
        QTest::newRow("the servers are told first") << "db1,"
                                                    << "x" << QString()
                                                    << "В списке серверов «db1,» пропущен адрес: "
                                                       "лишняя запятая.";
    }
    void serversAndPortsAreReadOrRefused()
    {
        QFETCH(QString, hosts);
        QFETCH(QString, ports);
        QFETCH(QString, servers);
        QFETCH(QString, problem);
        // An empty problem means success; otherwise the servers list is empty.
        const db::ServerList list = db::parseServerList(hosts, ports);
        QCOMPARE(list.problem, problem);
        QCOMPARE(written(list.servers), servers);
    }

    // The settings keep the servers joined by commas and one port when all
    // share it. What the check refuses stays refused once in the settings, so
    // that no default stands in for a value typed wrong.
    void typedServersGoIntoTheSettings_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QList<int>>("perServer");
        QTest::addColumn<QString>("portsText");
        QTest::newRow("one server") << "db.plant"
                                    << "5432"
                                    << "db.plant" << 5432 << QList<int>{} << "5432";
        QTest::newRow("a shared port") << " db1 , db2 "
                                       << " 6432 "
                                       << "db1,db2" << 6432 << QList<int>{} << "6432";
        // Equal ports collapse into the single shared port.
        QTest::newRow("equal ports are one port") << "db1,db2"
                                                  << "5433, 5433"
                                                  << "db1,db2" << 5433 << QList<int>{} << "5433";
        // With a port each, port takes the first of them, 5432, and perServer keeps the list.
        QTest::newRow("a port each") << "db1, db2"
                                     << "5432, 5433"
                                     << "db1,db2" << 5432 << QList<int>{5432, 5433} << "5432,5433";
        // The empty place is kept as typed, so reading the stored value refuses it again.
        QTest::newRow("empty place kept") << "db1,,db2 "
                                          << "5432"
                                          << "db1,,db2" << 5432 << QList<int>{} << "5432";
        // A port that is not a number is stored as 0, which the range check refuses on the next
        // read.
        QTest::newRow("port no number reads 0") << "db1"
                                                << "54x32"
                                                << "db1" << 0 << QList<int>{} << "0";
        QTest::newRow("no port reads 0") << "db1"
                                         << ""
                                         << "db1" << 0 << QList<int>{} << "0";
        QTest::newRow("too few ports kept")
            << "db1,db2,db3"
            << "5432,5433"
            << "db1,db2,db3" << 5432 << QList<int>{5432, 5433} << "5432,5433";
        // "5432," gives ports {5432, 0}: the empty place becomes 0 and port is the first entry.
        QTest::newRow("empty port place reads 0")
            << "db1,db2"
            << "5432,"
            << "db1,db2" << 5432 << QList<int>{5432, 0} << "5432,0";
    }
    void typedServersGoIntoTheSettings()
    {
        QFETCH(QString, hosts);
        QFETCH(QString, ports);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QList<int>, perServer);
        QFETCH(QString, portsText);
        db::ConnectionParams params = db::builtInConnection("before");
        // Starting with ports {1, 2} proves that setServers replaces them even when the new list
        // is empty.
        params.ports = {1, 2};
        db::setServers(params, hosts, ports);
        QCOMPARE(params.server, server);
        QCOMPARE(params.port, port);
        QCOMPARE(params.ports, perServer);
        QCOMPARE(db::portsText(params), portsText);
        // The stored server and ports text must be refused exactly when the typed texts were.
        const bool refused = !db::parseServerList(hosts, ports).problem.isEmpty();
        QCOMPARE(!db::parseServerList(params.server, db::portsText(params)).problem.isEmpty(),
                 refused);
    }
};

QTEST_GUILESS_MAIN(TestServerList)
#include "tst_ServerList.moc"
