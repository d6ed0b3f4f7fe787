/*
 * Checks db::isConnectionLoss, which decides from a SQL state and the driver's text whether a
 * statement failed because the session's connection broke or because the server refused it. Rows
 * before the blank line must count as a loss, those after it must not.
 */
#include "db/ConnectionLoss.h"

#include <QtTest>

class TestConnectionLoss : public QObject {
    Q_OBJECT
private slots:
    void tellsABrokenConnectionFromARefusal_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");

        // What the PostgreSQL driver reported on this client's session.
        QTest::newRow("backend terminated, next statement")
            << "57P01"
            << "FATAL: terminating connection due to administrator command;\n"
               "The connection has been lost"
            << true;
        QTest::newRow("statement after the loss was seen")
            << "08S01"
            << "SQLExecDirect unable due to the connection lost" << true;
        QTest::newRow("server killed, no shutdown message")
            << "57P01"
            << "server closed the connection unexpectedly\n"
               "\tThis probably means the server terminated abnormally"
            << true;
        // A failed reconnect (08001) and the handle left by a failed connect (08003) count as a
        // loss. So do a shutdown (57P02) and a server still starting (57P03).
        QTest::newRow("reconnect while the server is down")
            << "08001"
            << "connection to server on socket \"/tmp/pg/.s.PGSQL.5432\" failed: No such file or "
               "directory"
            << true;
        QTest::newRow("handle of a failed connect") << "08003"
                                                    << "Connection not open" << true;
        QTest::newRow("server shutting down") << "57P02"
                                              << "crash shutdown" << true;
        QTest::newRow("server starting") << "57P03"
                                         << "the database system is starting up" << true;
        // The state is matched without regard to case, and a loss state with empty text is enough.
        QTest::newRow("lower-case state") << "08s01"
                                          << "" << true;
        // With no state, the text alone decides: a terminated connection or a broken pipe on send
        // counts as a loss.
        QTest::newRow("commit through Qt, no state")
            << ""
            << "FATAL:  terminating connection due to administrator command" << true;
        QTest::newRow("libpq send failure, no state")
            << ""
            << "could not send data to server: Broken pipe" << true;

        QTest::newRow("foreign key") << "23503"
                                     << "update or delete on table \"vid_oper\" violates foreign "
                                        "key constraint"
                                     << false;
        QTest::newRow("syntax") << "42601"
                                << "syntax error at or near \"selec\"" << false;
        // 57014 shares the leading 57 with the loss states, yet a cancelled query is not a loss,
        // so that prefix alone cannot decide.
        QTest::newRow("query cancelled") << "57014"
                                         << "canceling statement due to user request" << false;
        QTest::newRow("routine's own refusal")
            << "P0001"
            << "запись 7 уже принята, её выработку делить нельзя" << false;
        // No state and text with no loss wording means a refusal raised on the client.
        QTest::newRow("client-side refusal") << ""
                                             << "Нет подключения к БД" << false;
        // A rejected password ends the connect, but it counts as a refusal, not a loss.
        QTest::newRow("wrong password") << "28P01"
                                        << "password authentication failed" << false;
    }
    void tellsABrokenConnectionFromARefusal()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(bool, lost);
        QCOMPARE(db::isConnectionLoss(state, text), lost);
    }
};

QTEST_GUILESS_MAIN(TestConnectionLoss)
#include "tst_ConnectionLoss.moc"
