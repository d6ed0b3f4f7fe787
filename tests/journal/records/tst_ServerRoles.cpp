/*
 * Runs each action in a fixed table as every login role and checks the server's verdict. An
 * allowed action must leave no refusal and must change the snapshot. A refused one must leave the
 * snapshot as it was and, when it came as a DatabaseError, must carry state PW001 or 42501. init
 * resets the database and lays the same fixture before every test row, so each action starts from
 * identical records, timesheet rows and a closed January. The other tests check the first line of
 * text the operator is shown for a refusal, the SQLSTATE the driver hands over, and that an
 * account outside the groups is refused on reference books even after it gets direct table grants.
 */
#include "RoleClient.h"
#include "RoleLogins.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "db/Command.h"
#include "db/DatabaseError.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The fixture records' day, reused by the store actions so that their writes land in March 2024, a
// month the fixture leaves open.
const QDate march4(2024, 3, 4);

// What an action left unsaid: empty when it went through, else what the
// operator reads (the first line of it).
using Action = std::function<std::optional<QString>(RoleClient&)>;

// Reports nothing itself: a refusal leaves as the DatabaseError that exec throws, and roleByAction
// catches it.
std::optional<QString> statement(RoleClient& client, const QString& sql)
{
    client.exec(sql);
    return std::nullopt;
}

// Besides the common fixture: steel (goods 20, lot 30 of 7,5); record 500 of
// worker 102, open, with a material line and worker 103 in its brigade;
// record 501 of worker 101, accepted, with a material line; the month
// timesheet rows; January 2024 closed.
void addFixture(testdb::Admin& admin)
{
    addSteelLot(admin);
    // Record 500 is still 'no', so an operator may change or delete it. Record 501 is already
    // 'ok', so only admin may change, delete or un-accept it. Both fall in March, outside the
    // closed January.
    admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
               "smena, color, time, vvod, ok, prize) values "
               "(500, 102, 1, 1, 10, 10, 0, '2024-03-04', 1, 0, 8, now(), 'no', 0), "
               "(501, 101, 1, 1, 10, 4, 0, '2024-03-04', 1, 0, 4, now(), 'ok', 0)");
    // Material lines for both records, pointing at goods 20 and lot 30 laid by addSteelLot.
    admin.exec("insert into accounts_dep.smena_gds_use(id, id_smena, id_gds_use, f_qty_use, "
               "id_cons_use) values (700, 500, 20, 1, 30), (701, 501, 20, 1, 30)");
    // Member row 800 of record 500 is the one that setMemberShare(500, 800, …) targets.
    admin.exec(
        "insert into accounts_dep.person_temp(id, id_smena, id_person) values (800, 500, 3)");
    // Day 4 of March for workers 101 and 102, so the timesheet part of the snapshot starts
    // non-empty.
    admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4) values "
               "(101, 1, 3, 2024, 1), (102, 1, 3, 2024, 2)");
    // Closed as admin, so 'open a month' (2024, 1) has a row to remove. It also means 'close a
    // month' (2024, 2) adds a second entry to the closed-month list.
    admin.exec("select piecework_audit.close_month(2024, 1)");
}

// Everything any action of the table could change.
QString snapshot(testdb::Admin& admin)
{
    // Concatenates the records snapshot with the timesheet, norms, operation types, operations,
    // the history row count and the closed months. The first five parts are ordered by key, so
    // equal states give equal text. Any new history row therefore changes the result through the
    // count alone.
    return admin.recordsSnapshot() + u'|' +
           admin
               .scalar("select (select string_agg(format('%s:%s:%s', w_id, smena, d4), ',' order "
                       "by w_id, smena) from accounts_dep.h_tabel) || '|' || (select "
                       "string_agg(format('%s:%s:%s', o_id, norma, price), ',' order by o_id) from "
                       "accounts_dep.norm) || '|' || (select string_agg(format('%s:%s', id, "
                       "vid), ',' order by id) from accounts_dep.vid_oper) || '|' || (select "
                       "string_agg(format('%s:%s', id, naimen), ',' order by id) from "
                       "accounts_dep.oper) || '|' || (select count(*) from "
                       "piecework_audit.history) || '|' || (select coalesce(string_agg(format("
                       "'%s.%s', month, year), ','), '') from piecework_audit.closed_month)")
               .toString();
}

// One action of the table: the name that labels the test row, the roles allowed to do it, and the
// callable run on the role's client.
struct Row {
    const char* action;
    const char* allowedTo; // the roles that may, separated by blanks
    // Returns nullopt when the action went through, or a refusal text; it may also throw a
    // DatabaseError.
    Action run;
};

// Built once, on the first call, and shared by the data and test functions. Data rows carry only
// an index into it, so its order must stay the same between both calls. For history rows allowedTo
// is empty; splitting "" gives a single empty string, which matches no role name, so every role is
// expected to be refused.
const QList<Row>& table()
{
    static const QList<Row> rows{
        {"add a record (statement)", "admin operator",
         [](RoleClient& c) {
             return statement(c, "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                                 "data, smena, time, ok) values (103, 1, 1, 12.5, 5, "
                                 "'2024-03-05', 1, 8, 'no')");
         }},
        {"add a record (record store)", "admin operator",
         [](RoleClient& c) {
             // The result is dropped. A refusal on this path must show up as a thrown error or as
             // an entry in the client's messages, which roleByAction reads after the call.
             std::ignore = c.records.insert(recordOf(103, march4, 5));
             return std::optional<QString>();
         }},
        {"change a record (statement)", "admin operator",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.smena set kol_vo = 7 where id = 500");
         }},
        {"change a record (record store)", "admin operator",
         [](RoleClient& c) {
             // Anything but Saved counts as a refusal with its own text. This is how a write the
             // store declines without throwing still fails an allowed row.
             return c.records.update(500, recordOf(102, march4, 7)) == RecordUpdate::Saved
                        ? std::nullopt
                        : std::optional<QString>(QStringLiteral("accepted meanwhile"));
         }},
        {"delete a record", "admin operator",
         [](RoleClient& c) {
             return statement(c, "delete from accounts_dep.smena where id = 500");
         }},
        {"accept a record (statement)", "admin inspector",
         [](RoleClient& c) { return statement(c, "select accounts_dep.smena__accept_row(500)"); }},
        {"accept a record (record actions)", "admin inspector",
         [](RoleClient& c) {
             // Opened on the client's own connection, so the acceptance runs with that role's
             // rights. The query carries the id and ok columns that accept reads from the shown
             // row.
             db::Query shown(
                 c.data.ADO_DB,
                 QStringLiteral("select id, ok from accounts_dep.smena where id = 500"));
             shown.open();
             c.actions.accept(shown);
             return std::optional<QString>();
         }},
        {"change an accepted record", "admin",
         [](RoleClient& c) {
             // Record 501 is accepted, so this and the next two rows are admin's alone.
             return statement(c, "update accounts_dep.smena set kol_vo = 7 where id = 501");
         }},
        {"delete an accepted record", "admin",
         [](RoleClient& c) {
             return statement(c, "delete from accounts_dep.smena where id = 501");
         }},
        {"undo an acceptance", "admin",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.smena set ok = 'no' where id = 501");
         }},
        {"add a material (statement)", "admin operator",
         [](RoleClient& c) {
             return statement(c, "insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, "
                                 "f_qty_use, id_cons_use) values (500, 20, 1, 30)");
         }},
        {"add a material (material store)", "admin operator",
         [](RoleClient& c) {
             // The same line as the statement row above (record 500, goods 20, consumption 1, lot
             // 30), now sent through the material store.
             MaterialLine line;
             line.recordId = 500;
             line.goodsId = 20;
             line.consumption = 1;
             line.lotId = 30;
             // The store's own optional refusal text becomes the row's result.
             return c.materials.add(line);
         }},
        {"add a material to an accepted record", "admin",
         [](RoleClient& c) {
             return statement(c, "insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, "
                                 "f_qty_use, id_cons_use) values (501, 20, 1, 30)");
         }},
        {"add a brigade member (statement)", "admin operator",
         [](RoleClient& c) {
             return statement(c, "insert into accounts_dep.person_temp(id_smena, id_person) "
                                 "values (500, 4)");
         }},
        {"add a brigade member (brigade store)", "admin operator",
         [](RoleClient& c) { return c.brigade.addMember(500, 4); }},
        {"divide the output (brigade store)", "admin operator",
         [](RoleClient& c) { return c.brigade.divide(500); }},
        {"give a member hours and KTU (brigade store)", "admin operator",
         [](RoleClient& c) { return c.brigade.setMemberShare(500, 800, 8, 1.5); }},
        {"divide the output in a chosen way (brigade store)", "admin operator",
         [](RoleClient& c) {
             // The equal division, with nothing passed for the third argument.
             return c.brigade.divideShares(500, brigade_shares::Division::Equal, std::nullopt);
         }},
        {"post a timesheet day", "admin operator",
         [](RoleClient& c) {
             // Worker 103, shift 1, 4 March; a refusal comes back as an exception or in the
             // client's messages.
             c.timesheet.PostDayHours(103, 1, march4);
             return std::optional<QString>();
         }},
        {"rebuild a month", "admin operator",
         [](RoleClient& c) {
             // Rebuilds March 2024; as with the day post, the outcome is judged through
             // exceptions, messages and the snapshot.
             c.timesheet.RebuildMonth(3, 2024, {});
             return std::optional<QString>();
         }},
        {"write a price", "admin operator",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.norm set price = 13 where o_id = 1");
         }},
        {"write a norm", "admin operator",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.norm set norma = 11 where o_id = 1");
         }},
        {"write an operation type", "admin operator",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.vid_oper set vid = 'Гибка' where id = 1");
         }},
        {"write an operation", "admin operator",
         [](RoleClient& c) {
             return statement(c, "update accounts_dep.oper set naimen = 5 where id = 1");
         }},
        {"insert into the history", "",
         [](RoleClient& c) {
             // This row and the next three are refused for every role. That includes the history
             // function called directly, as well as plain writes to the history table.
             return statement(c, "insert into piecework_audit.history(action, object) values "
                                 "('insert', 'smena')");
         }},
        {"change the history", "",
         [](RoleClient& c) {
             return statement(c, "update piecework_audit.history set login = 'someone'");
         }},
        {"delete the history", "",
         [](RoleClient& c) { return statement(c, "delete from piecework_audit.history"); }},
        {"write a history entry directly", "",
         [](RoleClient& c) {
             return statement(c, "select piecework_audit.write_entry('insert', 'smena', 1, 1, "
                                 "null, null)");
         }},
        {"close a month", "admin economist",
         [](RoleClient& c) { return statement(c, "select piecework_audit.close_month(2024, 2)"); }},
        {"open a month", "admin economist",
         [](RoleClient& c) { return statement(c, "select piecework_audit.open_month(2024, 1)"); }},
    };
    return rows;
}

} // namespace

// What each role may do, decided by the server whatever the client sends:
// statements straight to the server and the client's own stores, as each role.
class TestServerRoles : public QObject {
    Q_OBJECT
private slots:
    // One RoleLogins for the whole suite supplies each role's connection string and login name.
    void initTestCase() { m_logins = std::make_unique<RoleLogins>(); }
    void cleanupTestCase()
    {
        m_logins.reset();
        // The other suites write into these months.
        m_admin.exec("truncate piecework_audit.history, piecework_audit.closed_month");
    }
    // QtTest calls init before every data row, so each action sees a freshly reset database with
    // the fixture laid again.
    void init()
    {
        m_admin.reset();
        addFixture(m_admin);
    }

    // One row per role and action. For example, "admin operator" splits into {admin, operator}, so
    // the inspector's row for "add a record" expects a refusal.
    void roleByAction_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("allowed");
        for (const QString& role : RoleLogins::roles())
            for (int i = 0; i < table().size(); ++i)
                QTest::addRow("%s: %s", qPrintable(role), table()[i].action)
                    << role << i
                    << QString::fromLatin1(table()[i].allowedTo).split(u' ').contains(role);
    }
    void roleByAction()
    {
        QFETCH(QString, role);
        QFETCH(int, action);
        QFETCH(bool, allowed);
        // The client connects under the role's own login, so the server decides by that role's
        // rights.
        RoleClient client(m_logins->connectionString(role));
        const QString before = snapshot(m_admin);
        std::optional<QString> refusal;
        QString state;
        // A thrown DatabaseError becomes the text ErrorGuard shows the operator, and its SQLSTATE
        // is kept for the check below. state stays empty for refusals a store reports without
        // throwing.
        try {
            refusal = table()[action].run(client);
        } catch (const db::DatabaseError& e) {
            refusal = ErrorGuard::describe(std::current_exception());
            state = e.sqlState();
        }
        // Stores that catch the server's error and record it in messages throw nothing. The first
        // recorded error then counts as the refusal and overrides whatever the action returned.
        if (!client.messages.errors.isEmpty())
            refusal = client.messages.errors.first().text;
        if (allowed) {
            QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
            // An allowed action that silently changes nothing fails here, not just one that is
            // refused.
            QVERIFY(snapshot(m_admin) != before);
            return;
        }
        QVERIFY2(refusal, "the server took it");
        // A refused action must leave every part of the snapshot untouched, so a partial write
        // also fails.
        QCOMPARE(snapshot(m_admin), before);
        // Only thrown refusals are checked for state. PW001 and 42501 are the two accepted states,
        // and the shown text must not start with that generic prefix.
        if (!state.isEmpty()) {
            QVERIFY2(state == QStringLiteral("PW001") || state == QStringLiteral("42501"),
                     qPrintable(state + u' ' + *refusal));
            QVERIFY2(!refusal->startsWith(QStringLiteral("Сервер отказал")), qPrintable(*refusal));
        }
    }

    // The operator reads the server's refusal as its first line, plainly.
    void refusalReadsPlainly_data()
    {
        // Each row pairs a role and a statement with the exact first line that describe must
        // produce for it.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("operator changes an accepted record")
            << "operator"
            << "update accounts_dep.smena set kol_vo = 7 where id = 501"
            << "Запись выработки уже принята: изменить или удалить её может только администратор.";
        QTest::newRow("operator accepts") << "operator"
                                          << "select accounts_dep.smena__accept_row(500)"
                                          << "Принимать записи выработки может только контролёр.";
        QTest::newRow("inspector changes a record")
            << "inspector"
            << "update accounts_dep.smena set kol_vo = 7 where id = 500"
            << "Ваша роль не позволяет изменять записи выработки.";
        QTest::newRow("inspector accepts and changes at once")
            << "inspector"
            << "update accounts_dep.smena set ok = 'ok', kol_vo = 7 where id = 500"
            << "Ваша роль не позволяет изменять записи выработки.";
        QTest::newRow("inspector writes a price")
            << "inspector"
            << "update accounts_dep.norm set price = 13 where o_id = 1"
            << "Ваша роль не позволяет изменять справочники.";
        QTest::newRow("economist writes an operation type")
            << "economist"
            << "update accounts_dep.vid_oper set vid = 'Гибка' where id = 1"
            << "Ваша роль не позволяет изменять справочники.";
        QTest::newRow("operator deletes the history")
            << "operator"
            << "delete from piecework_audit.history"
            << "Историю изменений и закрытые месяцы не может изменить никто.";
        QTest::newRow("operator closes a month")
            << "operator"
            << "select piecework_audit.close_month(2024, 2)"
            << "Закрыть месяц может только администратор или экономист.";
        // This row and the next three check the arguments of the month functions: a bad year,
        // month 13, and a missing year or month number. Each has its own sentence.
        QTest::newRow("admin closes a month of a year that is not")
            << "admin"
            << "select piecework_audit.close_month(-1, 5)"
            << "Нет года с номером -1.";
        QTest::newRow("economist closes a thirteenth month")
            << "economist"
            << "select piecework_audit.close_month(2024, 13)"
            << "Нет месяца с номером 13.";
        QTest::newRow("admin opens a month without a year")
            << "admin"
            << "select piecework_audit.open_month(NULL, 4)"
            << "Не указан месяц: нужны год и номер месяца.";
        QTest::newRow("economist opens a month without a number")
            << "economist"
            << "select piecework_audit.open_month(2024, NULL)"
            << "Не указан месяц: нужны год и номер месяца.";
        // The fixture closed January, so even admin is refused. This shows that the closed-month
        // rule applies over the role rules.
        QTest::newRow("admin adds a record into a closed month")
            << "admin"
            << "insert into accounts_dep.smena(w_id, data, smena) values (101, '2024-01-15', 1)"
            << "Месяц 01.2024 закрыт: запись выработки за него нельзя добавить.";
    }
    void refusalReadsPlainly()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(QString, firstLine);
        RoleClient client(m_logins->connectionString(role));
        try {
            client.exec(sql);
            QFAIL("the server took it");
        } catch (const db::DatabaseError& e) {
            // Only the first line is compared for every row; describe may add more lines for other
            // states.
            const QString shown = ErrorGuard::describe(std::current_exception());
            QCOMPARE(shown.section(u'\n', 0, 0), firstLine);
            // The full text of the driver stays for the log.
            if (e.sqlState() == QStringLiteral("PW001")) {
                // For PW001 the shown text is exactly the one sentence, while technicalDetail
                // still contains it.
                QCOMPARE(shown, firstLine);
                QVERIFY2(ErrorGuard::technicalDetail(std::current_exception()).contains(firstLine),
                         qPrintable(ErrorGuard::technicalDetail(std::current_exception())));
            }
        }
    }

    // psqlODBC hands over the SQLSTATE a RAISE names itself, not a general one.
    void theDriverReportsTheServersOwnState()
    {
        RoleClient client(m_logins->connectionString(QStringLiteral("operator")));
        try {
            // Record 500 is open and the operator may not accept, so the server raises its own
            // refusal.
            client.exec("select accounts_dep.smena__accept_row(500)");
            QFAIL("the server took it");
        } catch (const db::DatabaseError& e) {
            // The state and message come back exactly as the server raised them, with no driver
            // prefix on the message.
            QCOMPARE(e.sqlState(), QStringLiteral("PW001"));
            QCOMPARE(e.message(),
                     QStringLiteral("Принимать записи выработки может только контролёр."));
        }
    }

    // An account outside the groups that was given rights on the reference
    // books (as accounts made before the groups were) is refused in words, as
    // it is for the records.
    void anAccountOutsideTheGroupsWritesNoReferenceBook_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("price") << "update accounts_dep.norm set price = 13 where o_id = 1";
        QTest::newRow("operation type")
            << "insert into accounts_dep.vid_oper (vid) values ('Гибка')";
        QTest::newRow("operation") << "update accounts_dep.oper set naimen = 5 where id = 1";
        QTest::newRow("product") << "delete from accounts_dep.izdel where id = 2";
    }
    void anAccountOutsideTheGroupsWritesNoReferenceBook()
    {
        QFETCH(QString, sql);
        // The real login name of the "none" role, needed both for the grants and for the expected
        // message.
        const QString none = m_logins->login("none");
        const QString books = "accounts_dep.norm, accounts_dep.vid_oper, accounts_dep.oper, "
                              "accounts_dep.izdel";
        // Direct rights on the four books and their sequences take away any privilege refusal, so
        // only the server's own rule can stop the write.
        m_admin.exec(QStringLiteral("grant usage on schema accounts_dep to %1; grant select, "
                                    "insert, update, delete on %2 to %1; grant usage on all "
                                    "sequences in schema accounts_dep to %1")
                         .arg(none, books));
        const QString before = snapshot(m_admin);
        QString state;
        QString shown;
        {
            RoleClient client(m_logins->connectionString("none"));
            // If the statement goes through, state stays empty and the PW001 comparison below
            // fails.
            try {
                client.exec(sql);
            } catch (const db::DatabaseError& e) {
                state = e.sqlState();
                shown = ErrorGuard::describe(std::current_exception());
            }
        }
        // Revoked before any check, because a failing QCOMPARE returns from the function; doing it
        // later would leave the grants in place for the next rows.
        m_admin.exec(QStringLiteral("revoke all on %2 from %1; revoke usage on all sequences in "
                                    "schema accounts_dep from %1; revoke usage on schema "
                                    "accounts_dep from %1")
                         .arg(none, books));
        QCOMPARE(state, QStringLiteral("PW001"));
        QCOMPARE(shown,
                 QStringLiteral("Учётная запись %1 не может изменять справочники.").arg(none));
        // The refusal must also leave all four books as they were.
        QCOMPARE(snapshot(m_admin), before);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<RoleLogins> m_logins;
};

// Runs without a GUI, since the suite only talks to the server through clients.
QTEST_GUILESS_MAIN(TestServerRoles)
#include "tst_ServerRoles.moc"
