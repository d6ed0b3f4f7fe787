#include "RoleClient.h"
#include "RoleLogins.h"
#include "TestDatabase.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

#include <QtTest>
#include <memory>

namespace {

const QDate march4(2024, 3, 4);

// What the server answered: empty when the statement went through.
QString refusalOf(RoleClient& client, const QString& sql)
{
    try {
        client.exec(sql);
        return {};
    } catch (const db::DatabaseError& e) {
        return e.sqlState() + u' ' + e.message();
    }
}

// An operator's whole save into March 2024 (the record, its timesheet cell)
// and a close of that month, each given up after a second of waiting: none of
// them may be stopped by a lock that another account holds.
QString blockedWork(RoleClient& operatorClient, testdb::Admin& admin)
{
    operatorClient.exec("set lock_timeout = '1s'");
    const auto restore = qScopeGuard([&admin] { admin.exec("reset lock_timeout"); });
    try {
        std::ignore = operatorClient.records.insert(recordOf(103, march4, 5));
        operatorClient.timesheet.PostDayHours(103, 1, march4);
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("the save waited: ") + e.message();
    }
    admin.exec("set lock_timeout = '1s'");
    try {
        admin.exec("select piecework_audit.close_month(2024, 3)");
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("the close waited: ") + e.message();
    }
    return {};
}

} // namespace

// The locks the server's rules wait on are taken only by its own functions,
// and only for the accounts whose writes need them; no account holds a table
// lock its role has no use for; the release stamp is the built-in account's.
class TestServerLocks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_logins = std::make_unique<RoleLogins>(); }
    void cleanupTestCase() { m_logins.reset(); }
    void init() { m_admin.reset(); }
    void cleanup()
    {
        testdb::Admin fresh;
        fresh.exec("delete from piecework_audit.closed_month");
    }

    // Whatever an account takes under the keys anybody can compute, or tries
    // to take through the server's lock table, stops no operator and no close.
    void heldLocksStopNobody_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        const QStringList keys{
            "select pg_advisory_xact_lock(hashtext('piecework_audit.closed_month'), 202403)",
            "select pg_advisory_xact_lock(hashtext('accounts_dep.h_tabel month'), 202403)",
            "select pg_advisory_xact_lock(hashtext('accounts_dep.h_tabel'), "
            "hashtext('103/1/3/2024'))"};
        for (const QString& role : RoleLogins::roles()) {
            for (const QString& key : keys)
                QTest::addRow("%s: %s", qPrintable(role), qPrintable(key.section('(', 2, 2)))
                    << role << key << false;
            QTest::addRow("%s: the lock table", qPrintable(role))
                << role << "select * from piecework_audit.lock_key for update" << true;
        }
        for (const char* role : {"economist", "none"})
            QTest::addRow("%s: the month's lock through its function", role)
                << role << "select piecework_audit.month_closed(2024, 3)" << true;
        for (const char* role : {"economist", "inspector", "none"}) {
            QTest::addRow("%s: the timesheet's month lock", role)
                << role << "select piecework_audit.lock_timesheet_month(2024, 3, true)" << true;
            QTest::addRow("%s: a timesheet row's lock", role)
                << role << "select piecework_audit.lock_timesheet_row(103, 1, 3, 2024)" << true;
            QTest::addRow("%s: a lot's lock", role)
                << role << "select piecework_audit.lock_lot(30)" << true;
            QTest::addRow("%s: the records table", role)
                << role << "lock table accounts_dep.smena in access exclusive mode" << true;
            QTest::addRow("%s: the timesheet table", role)
                << role << "lock table accounts_dep.h_tabel in exclusive mode" << true;
        }
    }
    void heldLocksStopNobody()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        RoleClient holder(m_logins->connectionString(role));
        db::Transaction held(holder.data.ADO_DB);
        const QString refusal = refusalOf(holder, sql);
        QCOMPARE(!refusal.isEmpty(), refused);
        if (refused)
            QVERIFY2(refusal.startsWith("42501"), qPrintable(refusal));
        RoleClient operatorClient(m_logins->connectionString("operator"));
        QCOMPARE(blockedWork(operatorClient, m_admin), QString());
    }

    // The month's lock is still held by the writers: a close waits for an
    // operator's save in progress rather than slipping past it.
    void aCloseStillWaitsForAWriteInProgress()
    {
        RoleClient operatorClient(m_logins->connectionString("operator"));
        db::Transaction unit(operatorClient.data.ADO_DB);
        std::ignore = operatorClient.records.insert(recordOf(103, march4, 5));
        m_admin.exec("set lock_timeout = '500ms'");
        const auto restore = qScopeGuard([this] { m_admin.exec("reset lock_timeout"); });
        try {
            m_admin.exec("select piecework_audit.close_month(2024, 3)");
            QFAIL("the close did not wait for the save");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("55P03"));
        }
    }

    // Only the built-in account stamps the release; a personal account of any
    // group, the administrator's included, may read the stamp only.
    void onlyTheBuiltInAccountWritesTheReleaseStamp_data()
    {
        QTest::addColumn<QString>("role");
        for (const QString& role : RoleLogins::roles())
            QTest::newRow(qPrintable(role)) << role;
    }
    void onlyTheBuiltInAccountWritesTheReleaseStamp()
    {
        QFETCH(QString, role);
        m_admin.exec("insert into accounts_dep.ver(d, t) values (20240101, 1200)");
        RoleClient personal(m_logins->connectionString(role));
        const QString refusal =
            refusalOf(personal, "update accounts_dep.ver set d = 29991231, t = 2359");
        QVERIFY2(refusal.startsWith("42501"), qPrintable(refusal));
        RoleClient builtin(db::buildConnectionString(testdb::sysParams()));
        QCOMPARE(refusalOf(builtin, "update accounts_dep.ver set d = 20250101, t = 1200"),
                 QString());
        QCOMPARE(m_admin.scalar("select d from accounts_dep.ver").toInt(), 20250101);
    }

private:
    std::unique_ptr<RoleLogins> m_logins;
    testdb::Admin m_admin;
};

QTEST_GUILESS_MAIN(TestServerLocks)
#include "tst_ServerLocks.moc"
