/*
 * Exercises the MaterialStore and BrigadeStore writes on record 500 through an operator
 * connection, while the admin connection changes the same data. Each write returns a WriteRefusal
 * that is read here with value_or(QString()): an empty string means the write went through,
 * otherwise it holds the message. init resets the schema, adds addRecordFixture's goods, lot,
 * record, material line and brigade member, and opens m_operator; cleanup closes it. Comparing
 * recordsSnapshot before and after a refused write shows that nothing was written.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "core/DataModule.h"
#include "db/Transaction.h"
#include "records/BrigadeStore.h"
#include "records/MaterialStore.h"
#include "records/WriteRefusal.h"

#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

namespace {
constexpr int record = 500;

// Besides the common fixture: sheet steel (goods 20) with lot 30 of 7,5, and
// record 500 of worker 102 (person 2), 10 pieces, not accepted, with one line
// of 1 from the lot and worker 103 (person 3) in its brigade.
void addRecordFixture(testdb::Admin& admin)
{
    admin.exec("insert into cmn_gds_and_srv.gds(id, s_code, s_caption, s_group_tmc, s_unit) "
               "values (20, '10.01', 'Лист стальной', 'Металлопрокат', 'кг')");
    admin.exec("insert into cmn_gds_and_srv.consignment(id, id_gds, s_heat_no, s_store, f_qty, "
               "d_date) values (30, 20, '4711', 'Склад металла', 7.5, '2024-01-10')");
    admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
               "smena, color, time, vvod, ok, prize) values (500, 102, 1, 1, 10, 10, 0, "
               "'2024-03-04', 1, 0, 8, now(), 'no', 0)");
    admin.exec("insert into accounts_dep.smena_gds_use(id, id_smena, id_gds_use, f_qty_use, "
               "id_cons_use) values (700, 500, 20, 1, 30)");
    admin.exec(
        "insert into accounts_dep.person_temp(id, id_smena, id_person) values (800, 500, 3)");
}

// Builds a material line for record 500: goods 20 from lot 30, with the given consumption.
MaterialLine steel(double consumption)
{
    MaterialLine line;
    line.recordId = record;
    line.goodsId = 20;
    line.consumption = consumption;
    line.lotId = 30;
    return line;
}

} // namespace

class TestRecordWrites : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        addRecordFixture(m_admin);
        testdb::openAs(m_operator, testdb::sysParams());
    }
    void cleanup() { m_operator.close(); }

    // Another operator accepted the record after this one opened it: every
    // write that hangs on the record is refused and writes nothing.
    void everyWriteRefusesARecordAcceptedMeanwhile_data()
    {
        QTest::addColumn<int>("write");
        QTest::newRow("add a material") << 0;
        QTest::newRow("remove a material") << 1;
        QTest::newRow("add a brigade member") << 2;
        QTest::newRow("remove a brigade member") << 3;
        QTest::newRow("divide the output") << 4;
    }
    void everyWriteRefusesARecordAcceptedMeanwhile()
    {
        QFETCH(int, write);
        MaterialStore materials(m_operator);
        BrigadeStore brigade(m_operator);
        // The data column indexes this array, so the lambdas must stay in the order of the rows in
        // the _data function.
        const std::function<WriteRefusal()> writes[] = {
            [&] { return materials.add(steel(1)); },
            [&] { return materials.remove(record, 700); },
            [&] { return brigade.addMember(record, 4); },
            [&] { return brigade.removeMember(record, 800); },
            [&] { return brigade.divide(record); },
        };
        // The admin marks the record accepted after both stores were built on the operator
        // connection.
        m_admin.exec("update accounts_dep.smena set ok = 'ok' where id = 500");
        const QString before = m_admin.recordsSnapshot();
        // The refusal must be exactly recordAcceptedMeanwhile, and the snapshot must be unchanged.
        QCOMPARE(writes[write]().value_or(QString()), write_refusal::recordAcceptedMeanwhile());
        QCOMPARE(m_admin.recordsSnapshot(), before);

        // And the same writes go through while the record is open.
        m_admin.exec("update accounts_dep.smena set ok = 'no' where id = 500");
        const QString open = m_admin.recordsSnapshot();
        // An empty string means no refusal, and the snapshot must then differ; in the material
        // case, 1 of the 6.5 left fits.
        QCOMPARE(writes[write]().value_or(QString()), QString());
        QVERIFY(m_admin.recordsSnapshot() != open);
    }

    void deletedRecordIsRefusedToo()
    {
        MaterialStore materials(m_operator);
        m_admin.exec("delete from accounts_dep.smena where id = 500");
        QCOMPARE(materials.add(steel(1)).value_or(QString()),
                 write_refusal::recordAcceptedMeanwhile());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena_gds_use"), 0);
    }

    // Two operators each take what was left when they looked: the second,
    // waiting for the first to commit, reads what is left now and is refused.
    void twoOperatorsTakingTheWholeRemainder()
    {
        MaterialStore first(m_operator);
        // secondStarted and failures are atomics because the worker thread sets them while the
        // main thread reads them; secondOutcome is read only after join.
        std::atomic<bool> secondStarted{false};
        QString secondOutcome;
        std::atomic<int> failures{0};
        std::thread second;
        {
            db::Transaction unit(m_operator);
            // Inside the open transaction, the first add takes the whole 6.5 left, which brings
            // the remainder to 0 once committed.
            QCOMPARE(first.add(steel(6.5)).value_or(QString()), QString());
            second = std::thread([&] {
                // Exceptions are caught and counted, because one escaping the thread would end the
                // process, and the QtTest checks stay on the main thread.
                try {
                    // The second store gets its own connection, so it runs in a separate session
                    // from the transaction above.
                    db::Connection other;
                    testdb::openAs(other, testdb::sysParams());
                    MaterialStore store(other);
                    secondStarted = true;
                    secondOutcome = store.add(steel(6.5)).value_or(QString());
                } catch (...) {
                    ++failures;
                }
            });
            while (!secondStarted.load())
                std::this_thread::yield();
            // The pause gives the second add time to reach the database before the commit, so that
            // it has to read the remainder left after the commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            unit.commit();
        }
        second.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(secondOutcome, write_refusal::lotExceeded(0));
        QCOMPARE(secondOutcome, QStringLiteral("Расход ТМЦ не может быть больше партии!\n"
                                               "В партии осталось 0."));
        QCOMPARE(m_admin.scalar("select accounts_dep.consignment_rest(30)").toDouble(), 0.0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena_gds_use"), 2);
    }

    void partOfTheRemainderIsNamedInTheRefusal()
    {
        MaterialStore materials(m_operator);
        QCOMPARE(materials.add(steel(6.5)).value_or(QString()), QString());
        m_admin.exec("update accounts_dep.smena_gds_use set f_qty_use = 0.75 where id = 700");
        QCOMPARE(
            materials.add(steel(0.5)).value_or(QString()),
            QStringLiteral("Расход ТМЦ не может быть больше партии!\nВ партии осталось 0,25."));
    }

    void brigadeLeavingOutTheOwnWorker_data()
    {
        // With person 3 already in the brigade, adding person 4 alone must report the record's own
        // worker as left out, and adding person 2 must not.
        QTest::addColumn<QList<int>>("persons"); // besides person 3, already a member
        QTest::addColumn<bool>("leavesOut");
        QTest::newRow("only others") << QList<int>{4} << true;
        QTest::newRow("the own worker among them") << QList<int>{2} << false;
    }
    void brigadeLeavingOutTheOwnWorker()
    {
        QFETCH(QList<int>, persons);
        QFETCH(bool, leavesOut);
        BrigadeStore brigade(m_operator);
        for (int person : persons)
            QVERIFY(!brigade.addMember(record, person));
        QCOMPARE(brigade.divisionLeavesOutOwnWorker(record), leavesOut);
        // divide must go through in both cases.
        QVERIFY(!brigade.divide(record));
        // Once divided, there is nobody left to hand the output to.
        QVERIFY(!brigade.divisionLeavesOutOwnWorker(record));
    }

private:
    testdb::Admin m_admin;
    db::Connection m_operator;
};

QTEST_MAIN(TestRecordWrites)
#include "tst_RecordWrites.moc"
