/*
 * The suite checks what the server writes into piecework_audit.history for each change, and that a
 * closed month refuses every write. Before each test, init resets the database through m_admin and
 * adds the fixture, which ends with an empty history. Each test then acts through RoleClient
 * sessions opened under role logins from RoleLogins, and reads the results back over the admin
 * connection. entries and lastEntry turn history rows into plain lines so they can be compared.
 * The threaded tests keep a transaction open on one connection while another session runs, to show
 * that the server makes the second one wait.
 */
#include "RoleClient.h"
#include "RoleLogins.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

const QDate march4(2024, 3, 4);

// Besides the common fixture: steel (goods 20, lot 30); record 500 of worker
// 102 on 4 March, open, with a material line; record 501 of worker 101 on
// 2 April, open; the month timesheet row of worker 102; no history.
void addFixture(testdb::Admin& admin)
{
    addSteelLot(admin);
    admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
               "smena, color, time, vvod, ok, prize) values "
               "(500, 102, 1, 1, 10, 10, 0, '2024-03-04', 1, 0, 8, '2024-03-04', 'no', 0), "
               "(501, 101, 1, 1, 10, 4, 0, '2024-04-02', 1, 0, 4, '2024-04-02', 'no', 0)");
    admin.exec("insert into accounts_dep.smena_gds_use(id, id_smena, id_gds_use, f_qty_use, "
               "id_cons_use) values (700, 500, 20, 1, 30)");
    admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4) values "
               "(102, 1, 3, 2024, 8)");
    // Runs last, so any history the inserts above wrote is cleared and each test counts entries
    // from an empty table; aSaveOfTheSameValuesLeavesNoEntry relies on this.
    admin.exec("truncate piecework_audit.history");
}

// The entries as "action object record old new account login" lines, oldest first.
QString entries(testdb::Admin& admin)
{
    // concat_ws skips nulls, so a missing old or new side is replaced by '-' to keep every field
    // in place. string_agg over no rows gives null, and the outer coalesce turns that into an
    // empty string.
    return admin
        .scalar("select coalesce(string_agg(concat_ws(' ', action, object, record_id, "
                "coalesce(old_values::text, '-'), coalesce(new_values::text, '-'), db_account, "
                "login), E'\\n' order by id), '') from piecework_audit.history")
        .toString();
}

QString lastEntry(testdb::Admin& admin)
{
    // Section -1 is the text after the last newline, which is the newest entry. With one entry it
    // is the whole string; with no history it is empty.
    return entries(admin).section(u'\n', -1);
}

} // namespace

// What the server writes into the history, and what it refuses for a closed month.
class TestServerHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_logins = std::make_unique<RoleLogins>(); }
    void cleanupTestCase()
    {
        m_logins.reset();
        // The other suites write into these months.
        m_admin.exec("truncate piecework_audit.history, piecework_audit.closed_month");
    }
    void init()
    {
        m_admin.reset();
        // Must follow the reset, because the fixture's rows and its history truncation assume the
        // common fixture is already in place.
        addFixture(m_admin);
    }

    // A record's life, each step by the role that may take it, through the
    // client's stores: the entries hold only the columns that changed, the
    // account and the login the session named.
    void aRecordsLifeInTheHistory()
    {
        // The history keeps both names. This is the database account; "ivanov" below is the login
        // the session names, and each entry ends with the account and then the login.
        const QString operatorAccount = m_logins->login("operator");
        RoleClient worker(m_logins->connectionString("operator", "ivanov"));
        // The returned id is what later entries carry as record_id.
        const int id = worker.records.insert(recordOf(103, march4, 5));
        QVERIFY(lastEntry(m_admin).startsWith(QStringLiteral("insert smena %1 - {").arg(id)));
        // The insert entry holds the whole new row, so only kol_vo is checked.
        QVERIFY2(lastEntry(m_admin).contains("\"kol_vo\": 5"), qPrintable(lastEntry(m_admin)));
        QVERIFY(lastEntry(m_admin).endsWith(u' ' + operatorAccount + QStringLiteral(" ivanov")));

        QCOMPARE(worker.records.update(id, recordOf(103, march4, 7)), RecordUpdate::Saved);
        // Only the changed column appears on each side: kol_vo goes from 5 to 7.
        QCOMPARE(lastEntry(m_admin), QStringLiteral("update smena %1 {\"kol_vo\": 5} "
                                                    "{\"kol_vo\": 7} %2 ivanov")
                                         .arg(id)
                                         .arg(operatorAccount));

        MaterialLine line;
        line.recordId = id;
        line.goodsId = 20;
        line.consumption = 2;
        line.lotId = 30;
        // Both material and brigade entries carry the record's id as record_id, not the id of the
        // line they add.
        QCOMPARE(worker.materials.add(line), std::nullopt);
        QVERIFY2(
            lastEntry(m_admin).startsWith(QStringLiteral("insert smena_gds_use %1 - {").arg(id)),
            qPrintable(lastEntry(m_admin)));
        QCOMPARE(worker.brigade.addMember(id, 4), std::nullopt);
        QVERIFY2(lastEntry(m_admin).startsWith(QStringLiteral("insert person_temp %1 - {").arg(id)),
                 qPrintable(lastEntry(m_admin)));

        RoleClient inspector(m_logins->connectionString("inspector", "otk1"));
        // Acceptance through this function is written with the action "accept", showing ok going
        // from "no" to "ok" under the inspector's login otk1.
        inspector.exec(QStringLiteral("select accounts_dep.smena__accept_row(%1)").arg(id));
        QCOMPARE(lastEntry(m_admin), QStringLiteral("accept smena %1 {\"ok\": \"no\"} {\"ok\": "
                                                    "\"ok\"} %2 otk1")
                                         .arg(id)
                                         .arg(m_logins->login("inspector")));

        RoleClient admin(m_logins->connectionString("admin", "sys"));
        // An administrator moving ok back to 'no' is written as "unaccept", not as a plain update.
        admin.exec(QStringLiteral("update accounts_dep.smena set ok = 'no' where id = %1").arg(id));
        QCOMPARE(lastEntry(m_admin), QStringLiteral("unaccept smena %1 {\"ok\": \"ok\"} {\"ok\": "
                                                    "\"no\"} %2 sys")
                                         .arg(id)
                                         .arg(m_logins->login("admin")));
        // The three delete entries are the record itself, the material line and the brigade member
        // added above.
        admin.exec(QStringLiteral("delete from accounts_dep.smena where id = %1").arg(id));
        // The record's parts go with it, each with an entry of its own.
        QCOMPARE(
            m_admin.count(QStringLiteral("select count(*) from piecework_audit.history where "
                                         "action = 'delete' and record_id = %1 and "
                                         "new_values is null and old_values -> 'id' is not null")
                              .arg(id)),
            3);
    }

    // The login as typed, whatever its letters: the server keeps only the ASCII
    // of an application name, so the session names the login in a setting too.
    void theLoginAsTyped_data()
    {
        QTest::addColumn<QString>("login");
        // Each row must come back unchanged after the operator account, including blanks, a quote,
        // a backslash and text that looks like a server option.
        QTest::newRow("Cyrillic with blanks") << "Иванов И.И.";
        QTest::newRow("quote and backslash") << "o'brien\\x";
        QTest::newRow("what looks like a server option") << "петров -c role=admin";
    }
    void theLoginAsTyped()
    {
        QFETCH(QString, login);
        RoleClient worker(m_logins->connectionString("operator", login));
        // Record 500 comes from the fixture; its update writes the newest entry, whose last two
        // fields are compared.
        worker.exec("update accounts_dep.smena set kol_vo = 11 where id = 500");
        QCOMPARE(m_admin
                     .scalar("select db_account || ' ' || login from piecework_audit.history "
                             "order by id desc limit 1")
                     .toString(),
                 m_logins->login("operator") + u' ' + login);
    }

    // A client that names the login only as the application name is named by it.
    void aSessionWithoutTheSettingIsNamedByItsApplicationName()
    {
        RoleClient worker(m_logins->connectionString("operator", "sidorov"));
        // With the setting emptied, the only source left for the login is the application name,
        // and the entry must still end with "sidorov".
        worker.exec("set piecework.login = ''");
        worker.exec("update accounts_dep.smena set kol_vo = 11 where id = 500");
        QVERIFY2(lastEntry(m_admin).endsWith(u' ' + m_logins->login("operator") + " sidorov"),
                 qPrintable(lastEntry(m_admin)));
    }

    void referenceBookChangesInTheHistory_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("entry");
        // The expected text stops before the account and login, which the test appends. The old
        // values 12.5, 10, "Резка" and 1 come from the common fixture.
        QTest::newRow("price") << "update accounts_dep.norm set price = 13 where o_id = 1"
                               << "update norm {\"price\": 12.5} {\"price\": 13}";
        QTest::newRow("norm") << "update accounts_dep.norm set norma = 11 where o_id = 1"
                              << "update norm {\"norma\": 10} {\"norma\": 11}";
        QTest::newRow("operation type")
            << "update accounts_dep.vid_oper set vid = 'Гибка' where id = 1"
            << "update vid_oper {\"vid\": \"Резка\"} {\"vid\": \"Гибка\"}";
        QTest::newRow("operation") << "update accounts_dep.oper set naimen = 5 where id = 2"
                                   << "update oper {\"naimen\": 1} {\"naimen\": 5}";
        // An insert has no old side, so it shows '-' followed by the full new row.
        QTest::newRow("a new operation type")
            << "insert into accounts_dep.vid_oper(id, vid) values (3, 'Гибка')"
            << "insert vid_oper - {\"id\": 3, \"vid\": \"Гибка\"}";
    }
    void referenceBookChangesInTheHistory()
    {
        QFETCH(QString, sql);
        QFETCH(QString, entry);
        RoleClient worker(m_logins->connectionString("operator", "petrov"));
        worker.exec(sql);
        QCOMPARE(lastEntry(m_admin),
                 entry + QStringLiteral(" %1 petrov").arg(m_logins->login("operator")));
    }

    // A change that changes nothing leaves no entry.
    void aSaveOfTheSameValuesLeavesNoEntry()
    {
        RoleClient worker(m_logins->connectionString("operator"));
        // Setting kol_vo to itself changes no value, so entries must stay the empty string.
        worker.exec("update accounts_dep.smena set kol_vo = kol_vo where id = 500");
        QCOMPARE(entries(m_admin), QString());
    }

    // With March closed, nothing of it changes, whoever asks: the built-in
    // account (an administrator) included.
    void aClosedMonthRefusesEveryWrite_data()
    {
        // The number selects a lambda in the writes array below, so the order of the rows must
        // match the order of the lambdas.
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("message");
        QTest::newRow("add a record") << 0 << "запись выработки за него нельзя добавить";
        QTest::newRow("change a record") << 1 << "запись выработки за него нельзя изменить";
        QTest::newRow("delete a record") << 2 << "запись выработки за него нельзя удалить";
        QTest::newRow("accept a record") << 3 << "запись выработки за него нельзя принять";
        QTest::newRow("add a material")
            << 4 << "расход ТМЦ записи выработки за него нельзя изменить";
        QTest::newRow("add a brigade member")
            << 5 << "бригаду записи выработки за него нельзя изменить";
        QTest::newRow("rebuild the timesheet") << 6 << "табель по времени за него не изменяется";
        // Rows 7 and 8 move record 500 from March into April and record 501 from April into March.
        // Each must be refused because one of the two months is closed.
        QTest::newRow("move a record out of it")
            << 7 << "запись выработки нельзя перенести из него";
        QTest::newRow("move a record into it") << 8 << "запись выработки нельзя перенести в него";
        QTest::newRow("delete a material")
            << 9 << "расход ТМЦ записи выработки за него нельзя изменить";
    }
    void aClosedMonthRefusesEveryWrite()
    {
        QFETCH(int, write);
        QFETCH(QString, message);
        // Only March is closed. Record 501 lies in April, so the refusal in row 8 comes from its
        // new date.
        m_admin.exec("select piecework_audit.close_month(2024, 3)");
        RoleClient sys(db::buildConnectionString(testdb::sysParams()));
        MaterialLine line;
        line.recordId = 500;
        line.goodsId = 20;
        line.consumption = 1;
        line.lotId = 30;
        // The lambdas capture by reference and only the selected one runs, so line and sys must
        // outlive the call.
        const std::function<void()> writes[] = {
            [&] { std::ignore = sys.records.insert(recordOf(103, march4, 5)); },
            [&] { std::ignore = sys.records.update(500, recordOf(102, march4, 7)); },
            [&] { sys.exec("delete from accounts_dep.smena where id = 500"); },
            [&] { sys.exec("select accounts_dep.smena__accept_row(500)"); },
            [&] { std::ignore = sys.materials.add(line); },
            [&] { std::ignore = sys.brigade.addMember(500, 4); },
            [&] { sys.timesheet.RebuildMonth(3, 2024, {}); },
            [&] { std::ignore = sys.records.update(500, recordOf(102, QDate(2024, 4, 4), 10)); },
            [&] { std::ignore = sys.records.update(501, recordOf(101, march4, 4)); },
            [&] { std::ignore = sys.materials.remove(500, 700); },
        };
        // The d4 hours of worker 102's timesheet row are added to the snapshot, so a rebuild that
        // changed them would be caught.
        const QString before = m_admin.recordsSnapshot() + u'|' +
                               m_admin.scalar("select d4 from accounts_dep.h_tabel").toString();
        const qlonglong entriesBefore =
            m_admin.count("select count(*) from piecework_audit.history");
        try {
            writes[write]();
            QFAIL("the server took it");
        } catch (const db::DatabaseError& e) {
            // The error code is PW001, and the operator text is "Месяц 03.2024 закрыт: " followed
            // by the row's message and a full stop.
            QCOMPARE(e.sqlState(), QStringLiteral("PW001"));
            QCOMPARE(ErrorGuard::describe(std::current_exception()),
                     QStringLiteral("Месяц 03.2024 закрыт: %1.").arg(message));
        }
        QCOMPARE(m_admin.recordsSnapshot() + u'|' +
                     m_admin.scalar("select d4 from accounts_dep.h_tabel").toString(),
                 before);
        // A refused write must leave no history behind.
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.history"), entriesBefore);
    }

    // Closing and opening go into the history, the close with what was still
    // wrong as the server counted it: here one open record and one day of 26 hours.
    void closeAndOpenAreRecorded()
    {
        // This adds 18 hours on shift 2 to record 500's 8 hours on 4 March, giving 26 hours and so
        // over_24h_days 1. Record 500 is still open, giving unaccepted 1, and April's record 501
        // is not counted.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, "
                     "smena, time, ok) values (102, 1, 1, 10, 1, '2024-03-04', 2, 18, 'ok')");
        RoleClient economist(m_logins->connectionString("economist", "econom"));
        economist.exec("select piecework_audit.close_month(2024, 3)");
        const QString account = m_logins->login("economist");
        QCOMPARE(lastEntry(m_admin),
                 QStringLiteral("close_month month - {\"month\": \"03.2024\", \"unaccepted\": 1, "
                                "\"over_24h_days\": 1} %1 econom")
                     .arg(account));
        // closed_by holds the database account, not the login "econom".
        QCOMPARE(m_admin
                     .scalar("select closed_by from piecework_audit.closed_month where year = "
                             "2024 and month = 3")
                     .toString(),
                 account);
        economist.exec("select piecework_audit.open_month(2024, 3)");
        QCOMPARE(
            lastEntry(m_admin),
            QStringLiteral("open_month month {\"month\": \"03.2024\"} - %1 econom").arg(account));
        // Opening the month removes its closed_month row, so none remain.
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month"), 0);
    }

    // An operator's save in progress holds the month: a close waits for it,
    // and the next save of that month is refused.
    void aCloseWaitsForASaveInProgress()
    {
        RoleClient worker(m_logins->connectionString("operator"));
        std::atomic<bool> closed{false};
        std::atomic<int> failures{0};
        std::thread closing;
        {
            // The update below stays uncommitted while this unit is open, and this is what holds
            // March.
            db::Transaction unit(worker.data.ADO_DB);
            QCOMPARE(worker.records.update(500, recordOf(102, march4, 7)), RecordUpdate::Saved);
            // Exceptions are caught inside the thread and counted, because one escaping a
            // std::thread would end the process.
            closing = std::thread([&] {
                try {
                    RoleClient economist(m_logins->connectionString("economist"));
                    economist.exec("select piecework_audit.close_month(2024, 3)");
                    closed = true;
                } catch (...) {
                    ++failures;
                }
            });
            // The check depends on timing: close_month must still be waiting after 500 ms, which
            // counts as proof that it waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            QVERIFY(!closed.load());
            // Committing lets the waiting close go ahead, which is why join comes only after the
            // unit's scope ends.
            unit.commit();
        }
        closing.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(closed.load());
        QCOMPARE(m_admin.scalar("select kol_vo from accounts_dep.smena where id = 500").toDouble(),
                 7.0);
        // March is now closed, so a second save of the same record is refused and kol_vo stays at
        // 7.
        QVERIFY_THROWS_EXCEPTION(
            db::DatabaseError, std::ignore = worker.records.update(500, recordOf(102, march4, 8)));
        QCOMPARE(m_admin.scalar("select kol_vo from accounts_dep.smena where id = 500").toDouble(),
                 7.0);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<RoleLogins> m_logins;
};

QTEST_GUILESS_MAIN(TestServerHistory)
#include "tst_ServerHistory.moc"
