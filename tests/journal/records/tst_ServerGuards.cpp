#include "RoleClient.h"
#include "RoleLogins.h"
#include "TestDatabase.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Besides the common fixture: steel (goods 20, lot 30); in March 2024 record
// 500 of worker 102, open, with material line 700, and record 501 of worker
// 101, accepted.
void addFixture(testdb::Admin& admin)
{
    addSteelLot(admin);
    admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
               "smena, color, time, vvod, ok, prize) values "
               "(500, 102, 1, 1, 10, 10, 0, '2024-03-04', 1, 0, 8, '2024-03-04', 'no', 0), "
               "(501, 101, 1, 1, 10, 4, 0, '2024-03-04', 1, 0, 4, '2024-03-04', 'ok', 0)");
    admin.exec("insert into accounts_dep.smena_gds_use(id, id_smena, id_gds_use, f_qty_use, "
               "id_cons_use) values (700, 500, 20, 1, 30)");
}

// What the server answered: empty when the statement went through.
QString refusalOf(RoleClient& client, const QString& sql)
{
    try {
        client.exec(sql);
        return {};
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
}

} // namespace

// The rules of the server hold whatever an account sends: names it shadows,
// the isolation level it picks, marks it writes, a whole table emptied, and
// a record written while its parts are.
class TestServerGuards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_logins = std::make_unique<RoleLogins>(); }
    void cleanupTestCase() { m_logins.reset(); }
    void init()
    {
        m_admin.reset();
        addFixture(m_admin);
    }
    void cleanup() { m_admin.exec("delete from piecework_audit.closed_month"); }

    // A temporary table is looked up before the catalog unless a search path
    // says otherwise: one named pg_roles must not make an operator anything else.
    void aTemporaryCatalogTableGrantsNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("accept") << "update accounts_dep.smena set ok = 'ok' where id = 500"
                                << "Принимать записи выработки может только контролёр.";
        QTest::newRow("change an accepted record")
            << "update accounts_dep.smena set kol_vo = 99 where id = 501"
            << "Запись выработки уже принята: изменить или удалить её может только администратор.";
        QTest::newRow("open a closed month")
            << "select piecework_audit.open_month(2024, 1)"
            << "Открыть месяц может только администратор или экономист.";
    }
    void aTemporaryCatalogTableGrantsNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        m_admin.exec("select piecework_audit.close_month(2024, 1)");
        const QString before = m_admin.recordsSnapshot();
        RoleClient worker(m_logins->connectionString("operator"));
        worker.exec("create temp table pg_roles as select session_user::name as rolname, true "
                    "as rolsuper");
        QCOMPARE(refusalOf(worker, sql), refusal);
        QCOMPARE(m_admin.recordsSnapshot(), before);
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month"), 1);
    }

    // A transaction that sees the database as it was at its start would not
    // see a month closed since: writes run at READ COMMITTED only.
    void aWriteThatCannotSeeACloseIsRefused_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("closeMeanwhile");
        QTest::addColumn<bool>("written");
        QTest::newRow("read committed, month open") << "read committed" << false << true;
        QTest::newRow("read committed, closed meanwhile") << "read committed" << true << false;
        QTest::newRow("repeatable read, month open") << "repeatable read" << false << false;
        QTest::newRow("repeatable read, closed meanwhile") << "repeatable read" << true << false;
        QTest::newRow("serializable, closed meanwhile") << "serializable" << true << false;
    }
    void aWriteThatCannotSeeACloseIsRefused()
    {
        QFETCH(QString, level);
        QFETCH(bool, closeMeanwhile);
        QFETCH(bool, written);
        RoleClient sys(db::buildConnectionString(testdb::sysParams()));
        QString refusal;
        // The level of the session's next transactions: the unit's own first
        // statement notes its key, after which a level can no longer be set.
        sys.exec("set session characteristics as transaction isolation level " + level);
        {
            db::Transaction unit(sys.data.ADO_DB);
            sys.exec("select count(*) from accounts_dep.smena");
            if (closeMeanwhile)
                m_admin.exec("select piecework_audit.close_month(2024, 3)");
            refusal = refusalOf(sys, "update accounts_dep.smena set kol_vo = 11 where id = 500");
            if (refusal.isEmpty())
                unit.commit();
        }
        QCOMPARE(refusal.isEmpty(), written);
        QCOMPARE(m_admin.scalar("select kol_vo from accounts_dep.smena where id = 500").toDouble(),
                 written ? 11.0 : 10.0);
    }

    // The acceptance mark moves only from "no" to "ok" by an inspector; any
    // other mark would show a record as accepted or hide it from the journal.
    void theAcceptanceMarkMovesOnlyByAcceptance_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        const QString insert =
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, smena, time, "
            "ok) values (101, 1, 1, 10, 1, '2024-03-05', 1, 8, %1)";
        QTest::newRow("operator adds an open record") << "operator" << insert.arg("'no'") << true;
        QTest::newRow("operator adds one marked 'да'") << "operator" << insert.arg("'да'") << false;
        QTest::newRow("operator adds one without a mark")
            << "operator" << insert.arg("null") << false;
        QTest::newRow("operator marks an open record 'да'")
            << "operator"
            << "update accounts_dep.smena set ok = 'да' where id = 500" << false;
        QTest::newRow("operator clears the mark")
            << "operator"
            << "update accounts_dep.smena set ok = null where id = 500" << false;
        QTest::newRow("inspector accepts")
            << "inspector"
            << "update accounts_dep.smena set ok = 'ok' where id = 500" << true;
        QTest::newRow("administrator marks 'да'")
            << "admin"
            << "update accounts_dep.smena set ok = 'да' where id = 500" << true;
    }
    void theAcceptanceMarkMovesOnlyByAcceptance()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        const QString before = m_admin.recordsSnapshot();
        RoleClient client(m_logins->connectionString(role));
        const QString refusal = refusalOf(client, sql);
        QVERIFY2(refusal.isEmpty() == allowed, qPrintable(refusal));
        if (!allowed)
            QCOMPARE(m_admin.recordsSnapshot(), before);
    }

    // TRUNCATE fires no row trigger: it would empty closed months without a
    // trace. The built-in account holds no right to it; an account a site
    // gave the right is refused in words all the same.
    void aWatchedTableIsNotEmptiedAtOnce_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("records") << "smena";
        QTest::newRow("material lines") << "smena_gds_use";
        QTest::newRow("brigades") << "person_temp";
        QTest::newRow("hour timesheet") << "h_tabel";
        QTest::newRow("corrections") << "smena_correction";
    }
    void aWatchedTableIsNotEmptiedAtOnce()
    {
        QFETCH(QString, table);
        const QString before = m_admin.recordsSnapshot();
        const QString sql = "truncate accounts_dep." + table + " cascade";
        RoleClient sys(db::buildConnectionString(testdb::sysParams()));
        QString refusal = refusalOf(sys, sql);
        QVERIFY2(refusal.startsWith("ERROR: permission denied for table " + table),
                 qPrintable(refusal));

        const QString watched = "accounts_dep.smena, accounts_dep.smena_gds_use, "
                                "accounts_dep.person_temp, accounts_dep.h_tabel, "
                                "accounts_dep.smena_correction";
        m_admin.exec(
            QStringLiteral("grant truncate on %1 to %2").arg(watched, m_logins->login("admin")));
        {
            RoleClient granted(m_logins->connectionString("admin"));
            refusal = refusalOf(granted, sql);
        }
        m_admin.exec(
            QStringLiteral("revoke truncate on %1 from %2").arg(watched, m_logins->login("admin")));
        QVERIFY2(refusal.startsWith("Таблицу " + table + " нельзя очистить целиком"),
                 qPrintable(refusal));
        QCOMPARE(m_admin.recordsSnapshot(), before);
    }

    // An inspector accepting a record holds it: an operator's change of its
    // materials waits for the acceptance and is then refused, instead of
    // reading the record as it was and changing an accepted record's parts.
    void aMaterialChangeWaitsForTheRecordsAcceptance()
    {
        RoleClient inspector(m_logins->connectionString("inspector"));
        std::atomic<bool> done{false};
        QString refusal;
        std::thread removing;
        {
            db::Transaction unit(inspector.data.ADO_DB);
            inspector.exec("select accounts_dep.smena__accept_row(500)");
            removing = std::thread([&] {
                try {
                    RoleClient worker(m_logins->connectionString("operator"));
                    refusal =
                        refusalOf(worker, "delete from accounts_dep.smena_gds_use where id = 700");
                } catch (...) {
                    refusal = QStringLiteral("no connection");
                }
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const bool waited = !done.load();
            unit.commit();
            removing.join();
            QVERIFY(waited);
        }
        QCOMPARE(refusal, QStringLiteral("Запись выработки уже принята: изменить её расход ТМЦ "
                                         "может только администратор."));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena_gds_use where id = 700"),
                 1);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<RoleLogins> m_logins;
};

QTEST_GUILESS_MAIN(TestServerGuards)
#include "tst_ServerGuards.moc"
