#include "ReplicatedServers.h"
#include "TestApp.h"
#include "app/SettingsDialog.h"
#include "core/ConnectFailure.h"
#include "core/ConnectionCheck.h"
#include "core/ErrorGuard.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/ReadingSource.h"
#include "db/ServerList.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString plain =
    QStringLiteral(" Соединение не зашифровано: данные, в том числе пароль, идут по сети открыто.");
} // namespace

// A site with a primary and a standby: the client goes to whichever takes
// writes, and after the primary fails and the standby is promoted its next
// statement goes to the new primary by itself.
class TestFailover : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString failed = m_servers.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // "Проверить соединение" names the server that answered and whether it is
    // the primary; with both named, the primary answers wherever it stands.
    void checkNamesTheServerThatAnswered_data()
    {
        QTest::addColumn<QString>("servers");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("said");
        const QString primary = QString::number(m_servers.primaryPort());
        const QString standby = QString::number(m_servers.standbyPort());
        QTest::newRow("both, the standby first")
            << "127.0.0.1, 127.0.0.1" << standby + ", " + primary
            << "Соединение установлено: сервер 127.0.0.1:" + primary + ", основной." + plain;
        QTest::newRow("both, the primary first")
            << "127.0.0.1,127.0.0.1" << primary + "," + standby
            << "Соединение установлено: сервер 127.0.0.1:" + primary + ", основной." + plain;
        QTest::newRow("the primary alone")
            << "127.0.0.1" << primary
            << "Соединение установлено: сервер 127.0.0.1:" + primary + ", основной." + plain;
        QTest::newRow("the standby alone")
            << "127.0.0.1" << standby
            << "Соединение установлено: сервер 127.0.0.1:" + standby +
                   ", резервный (только чтение)." + plain;
    }
    void checkNamesTheServerThatAnswered()
    {
        QFETCH(QString, servers);
        QFETCH(QString, ports);
        QFETCH(QString, said);
        QTemporaryDir dir;
        TestApp app;
        app.context.config.path = dir.filePath("piecework.ini");
        SettingsDialog dialog(app.context, {}, {});
        dialog.prepare();
        dialog.show();
        dialog.EditServer->setText(servers);
        dialog.EditPort->setText(ports);
        dialog.EditDatabase->setText("vesna_dev");
        dialog.ComboSslMode->setCurrentText("disable");
        dialog.EditLogin->setText("sys");
        dialog.EditPassword->setText("qowmzat");
        dialog.ButtonCheck->click();
        QVERIFY2(app.messages.errors.isEmpty(), qPrintable(app.messages.errors.value(0).text));
        QCOMPARE(app.messages.shownNotes.size(), 1);
        QCOMPARE(app.messages.shownNotes[0].text, said);
        QVERIFY(!QFile::exists(app.context.config.path));
    }

    // The reports' reading keeps the standby when one answers and says how far
    // its data reaches: to the last change it replayed, no earlier than a
    // write made before. With the report server down it reads on the primary.
    void reportsReadOnTheStandby()
    {
        db::ConnectionParams session = db::builtInConnection("127.0.0.1");
        session.port = m_servers.primaryPort();
        session.sslMode = "disable";
        db::Connection writer;
        writer.setConnectionString(db::buildConnectionString(session));
        writer.open();
        db::Query written(writer, "insert into failover_probe(id, note) values (10, 'отчёт') "
                                  "returning to_char(clock_timestamp() - interval '1 second', "
                                  "'YYYY-MM-DD HH24:MI:SS') as before");
        written.open();
        const QDateTime before =
            QDateTime::fromString(written.text("before"), "yyyy-MM-dd hh:mm:ss");
        QVERIFY2(m_servers.standbyCaughtUp().isEmpty(), "the standby lags");

        db::Connection reading;
        reading.setConnectionString(db::buildConnectionString(
            db::reportConnection(session, {{"127.0.0.1", m_servers.standbyPort()}})));
        reading.open();
        QCOMPARE(sessionFacts(reading), QString::number(m_servers.standbyPort()) + " standby");
        const db::ReadingSource source = db::readingSource(reading);
        QVERIFY(source.standby);
        const QDateTime replayed =
            QDateTime::fromString(source.replayedUpTo, "dd.MM.yyyy hh:mm:ss");
        QVERIFY2(replayed.isValid() && replayed >= before, qPrintable(source.replayedUpTo));
        db::Query probe(reading, "select note from failover_probe where id = 10");
        probe.open();
        QCOMPARE(probe.text("note"), QStringLiteral("отчёт"));

        // A report server that does not answer: the primary serves, current.
        const int nobody = m_servers.standbyPort() + 7;
        db::Connection fallback;
        fallback.setConnectionString(
            db::buildConnectionString(db::reportConnection(session, {{"127.0.0.1", nobody}})));
        fallback.open();
        QCOMPARE(sessionFacts(fallback), QString::number(m_servers.primaryPort()) + " primary");
        QVERIFY(!db::readingSource(fallback).standby);
    }

    void clientFollowsThePrimaryThroughAFailover()
    {
        const QString primary = QString::number(m_servers.primaryPort());
        const QString standby = QString::number(m_servers.standbyPort());
        // The standby first: the client skips it while it only reads.
        db::ConnectionParams configured = db::builtInConnection({});
        db::setServers(configured, "127.0.0.1, 127.0.0.1", standby + ", " + primary);
        configured.sslMode = "disable";
        const QString connectionString =
            db::buildConnectionString(db::startupConnection(configured, {}, {}));
        db::Connection client;
        client.setConnectionString(connectionString);
        client.open();
        QCOMPARE(sessionFacts(client), QString(primary + " primary"));
        QCOMPARE(db::Command(client, "insert into failover_probe(id, note) values (1, 'до сбоя')")
                     .execute(),
                 1);
        // Another workplace, which acts while no server takes writes.
        db::Connection early;
        early.setConnectionString(connectionString);
        early.open();

        QVERIFY2(m_servers.standbyCaughtUp().isEmpty(), "the standby lags");
        const QString stopped = m_servers.stopPrimary();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));

        // Until the standby is promoted: the operator reads that no server
        // takes writes, in the check and from the program's own connection.
        const ConnectionCheck gap = checkConnection(configured);
        QVERIFY(!gap.connected);
        QVERIFY2(gap.text.startsWith(connect_failure::noPrimary + '\n'), qPrintable(gap.text));
        try {
            db::Query(early, "select 1 as one").open();
            QFAIL("a statement ran without a primary");
        } catch (const db::ConnectionUnavailable&) {
            const QString told = ErrorGuard::describe(std::current_exception());
            QVERIFY2(told.startsWith(connect_failure::noPrimary + '\n'), qPrintable(told));
            QVERIFY2(told.contains("session is read-only"), qPrintable(told));
        }

        const QString promoted = m_servers.promoteStandby();
        QVERIFY2(promoted.isEmpty(), qPrintable(promoted));

        // The next statement meets the broken session, the connection opens
        // again with the same string, and the read runs on the new primary,
        // which holds the row written before the failure.
        db::Query after(client, "select inet_server_port() as port, "
                                "pg_is_in_recovery()::int as standby, "
                                "(select note from failover_probe where id = 1) as note");
        after.open();
        QCOMPARE(after.integer("port"), m_servers.standbyPort());
        QCOMPARE(after.integer("standby"), 0);
        QCOMPARE(after.text("note"), QStringLiteral("до сбоя"));
        QCOMPARE(db::Command(client, "insert into failover_probe(id, note) values (2, 'после')")
                     .execute(),
                 1);
        QCOMPARE(sessionFacts(early), QString(standby + " primary"));
        const ConnectionCheck check = checkConnection(configured);
        QCOMPARE(check.text,
                 "Соединение установлено: сервер 127.0.0.1:" + standby + ", основной." + plain);
    }

private:
    // The session's server port and whether it takes writes.
    static QString sessionFacts(db::Connection& connection)
    {
        db::Query facts(connection, "select inet_server_port() as port, "
                                    "pg_is_in_recovery()::int as standby");
        facts.open();
        return facts.text("port") + (facts.integer("standby") == 0 ? QStringLiteral(" primary")
                                                                   : QStringLiteral(" standby"));
    }

    ReplicatedServers m_servers;
};

QTEST_MAIN(TestFailover)
#include "tst_Failover.moc"
