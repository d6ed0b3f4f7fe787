#include "CommitCuttingProxy.h"
#include "RoleClient.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "core/OperatorMessage.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

#include <QtTest>
#include <memory>

namespace {

const QDate march4(2024, 3, 4);

int typesNamed(testdb::Admin& admin, const QString& name)
{
    return admin.count(
        QStringLiteral("select count(*) from accounts_dep.vid_oper where vid = '%1'").arg(name));
}

} // namespace

Q_DECLARE_METATYPE(CommitCuttingProxy::Cut)
Q_DECLARE_METATYPE(db::UnitOutcome)

// A commit whose answer the network lost: the server kept the unit or never
// saw it, and the client finds out which by the unit's key instead of leaving
// the operator to guess (and to save twice).
class TestSaveKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_proxy = std::make_unique<CommitCuttingProxy>(testdb::host() + "/.s.PGSQL.5432");
        QVERIFY(m_proxy->port() != 0);
    }
    void cleanupTestCase() { m_proxy.reset(); }
    void init()
    {
        m_admin.reset();
        m_proxy->arm(CommitCuttingProxy::Cut::None);
    }

    // The server kept the unit: the commit returns, the operator is told the
    // record was saved, and there is exactly one of it.
    void aCommitWhoseAnswerWasLostIsFoundKept()
    {
        RoleClient client(viaProxy());
        {
            db::Transaction unit(client.data.ADO_DB);
            client.exec("insert into accounts_dep.vid_oper (vid) values ('Сохранён')");
            m_proxy->arm(CommitCuttingProxy::Cut::AfterCommit);
            unit.commit();
        }
        QVERIFY(m_proxy->cutDone());
        QCOMPARE(typesNamed(m_admin, "Сохранён"), 1);
        QCOMPARE(client.messages.shownNotes.size(), 1);
        QCOMPARE(client.messages.shownNotes.first().text, QStringLiteral("Запись сохранена"));
        client.exec("select 1");
    }

    // The server never saw the commit: the operator reads that nothing was
    // saved, and nothing was.
    void aCommitThatNeverArrivedIsSaidNotMade()
    {
        RoleClient client(viaProxy());
        try {
            db::Transaction unit(client.data.ADO_DB);
            client.exec("insert into accounts_dep.vid_oper (vid) values ('Потерян')");
            m_proxy->arm(CommitCuttingProxy::Cut::BeforeCommit);
            unit.commit();
            QFAIL("the commit went through");
        } catch (const db::SaveNotMade&) {
            QCOMPARE(ErrorGuard::describe(std::current_exception()), operator_message::saveNotMade);
        }
        QVERIFY(m_proxy->cutDone());
        QCOMPARE(typesNamed(m_admin, "Потерян"), 0);
        QVERIFY(client.messages.shownNotes.isEmpty());
    }

    // Through the record store, as the editor saves: a save repeated after
    // "not saved" makes one record, a save found kept is not repeated.
    void theRecordStoresSaveIsNeitherLostNorDoubled()
    {
        RoleClient client(viaProxy());
        m_proxy->arm(CommitCuttingProxy::Cut::BeforeCommit);
        QVERIFY_THROWS_EXCEPTION(db::SaveNotMade,
                                 std::ignore = client.records.insert(recordOf(103, march4, 5)));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), 0);
        std::ignore = client.records.insert(recordOf(103, march4, 5));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), 1);

        m_proxy->arm(CommitCuttingProxy::Cut::AfterCommit);
        std::ignore = client.records.insert(recordOf(104, march4, 2));
        QVERIFY(m_proxy->cutDone());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where w_id = 104"), 1);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 104"), 8);
        QCOMPARE(client.messages.shownNotes.size(), 1);
    }

    // Whoever listens on the connection hears each unit's key and how its
    // commit was settled; the key is on the server exactly when it says kept.
    void theConnectionTellsHowEachCommitWasSettled_data()
    {
        QTest::addColumn<CommitCuttingProxy::Cut>("cut");
        QTest::addColumn<db::UnitOutcome>("outcome");
        QTest::addColumn<int>("kept");
        QTest::newRow("answered") << CommitCuttingProxy::Cut::None << db::UnitOutcome::Committed
                                  << 1;
        QTest::newRow("answer lost")
            << CommitCuttingProxy::Cut::AfterCommit << db::UnitOutcome::SavedAfterBreak << 1;
        QTest::newRow("commit lost")
            << CommitCuttingProxy::Cut::BeforeCommit << db::UnitOutcome::NotMade << 0;
    }
    void theConnectionTellsHowEachCommitWasSettled()
    {
        QFETCH(CommitCuttingProxy::Cut, cut);
        QFETCH(db::UnitOutcome, outcome);
        QFETCH(int, kept);
        RoleClient client(viaProxy());
        QList<std::pair<QString, db::UnitOutcome>> told;
        client.data.ADO_DB.setUnitSettled([&told](const QString& key, db::UnitOutcome settled) {
            told.append({key, settled});
        });
        try {
            db::Transaction unit(client.data.ADO_DB);
            client.exec("insert into accounts_dep.vid_oper (vid) values ('Учтён')");
            m_proxy->arm(cut);
            unit.commit();
        } catch (const db::SaveNotMade&) {
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().second, outcome);
        QCOMPARE(m_admin.count(QStringLiteral("select count(*) from piecework_audit.save_key "
                                              "where key = '%1'")
                                   .arg(told.first().first)),
                 kept);
        QCOMPARE(typesNamed(m_admin, "Учтён"), kept);
    }

    // An account that may not note keys (or a server before them) works as
    // before: a lost answer leaves the outcome unknown.
    void withoutKeysTheOutcomeStaysUnknown()
    {
        m_admin.exec("revoke execute on function piecework_audit.note_save(uuid) from "
                     "piecework_admin");
        const auto restore = qScopeGuard([this] {
            m_admin.exec("grant execute on function piecework_audit.note_save(uuid) to "
                         "piecework_admin");
        });
        RoleClient client(viaProxy());
        try {
            db::Transaction unit(client.data.ADO_DB);
            client.exec("insert into accounts_dep.vid_oper (vid) values ('Неизвестно')");
            m_proxy->arm(CommitCuttingProxy::Cut::AfterCommit);
            unit.commit();
            QFAIL("the commit was reported");
        } catch (const db::OutcomeUnknown&) {
        }
        QCOMPARE(typesNamed(m_admin, "Неизвестно"), 1);
    }

private:
    QString viaProxy() const
    {
        db::ConnectionParams params = testdb::sysParams();
        params.server = QStringLiteral("127.0.0.1");
        params.port = m_proxy->port();
        params.sslMode = QStringLiteral("disable");
        return db::buildConnectionString(params);
    }

    std::unique_ptr<CommitCuttingProxy> m_proxy;
    testdb::Admin m_admin;
};

QTEST_GUILESS_MAIN(TestSaveKeys)
#include "tst_SaveKeys.moc"
