/*
 * Tests how TimesheetStore keeps accounts_dep.h_tabel: one row per worker, shift, month and year,
 * with columns d1 to d31 holding the day's hours from the smena records. PostDayHours and
 * RecountDayHours write a single day. RebuildMonth rewrites a whole month and must give the same
 * rows as literalRebuild. The last tests run a second client on its own thread and connection,
 * showing that posts and rebuilds wait for each other's locks instead of making a second row. Each
 * test gets the reset fixture and a store on the app's sys connection.
 */
#include "LiteralRebuild.h"
#include "ScriptedMessages.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "db/Command.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "timesheet/TimesheetStore.h"

#include <QRandomGenerator>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Every timesheet row of a month as text, in a fixed order.
QStringList monthRows(testdb::Admin& admin, int month, int year)
{
    // Appends d1 to d31 with commas, so each row reads "worker/shift,d1,...,d31", for example
    // "101/1,0,0,0,0,7,0,..." for 7 hours on the 5th.
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral(" || ',' || d%1").arg(d);
    db::Query q(admin.connection,
                QStringLiteral("select w_id || '/' || smena %1 as line from accounts_dep.h_tabel "
                               "where month=%2 and year=%3 order by w_id, smena, line")
                    .arg(days)
                    .arg(month)
                    .arg(year));
    q.open();
    QStringList lines;
    for (int row = 0; row < q.rowCount(); ++row)
        lines << q.valueAt(row, 0).toString();
    return lines;
}

int cell(testdb::Admin& admin, int w, int s, int month, int year, int day)
{
    // Reads one day cell through scalar().toInt().
    return admin.count(QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and "
                                      "smena=%3 and month=%4 and year=%5")
                           .arg(day)
                           .arg(w)
                           .arg(s)
                           .arg(month)
                           .arg(year));
}

void addRecord(testdb::Admin& admin, int w, int shift, const QDate& date, const QString& hours)
{
    // `hours` goes into the SQL as text, so passing "null" stores a null time; every record here
    // is unaccepted ('no').
    admin.exec(
        QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                       "data, smena, color, time, vvod, ok, prize) values (%1, 1, 1, 1, 1, 0, "
                       "'%2', %3, 0, %4, now(), 'no', 0)")
            .arg(w)
            .arg(date.toString(Qt::ISODate))
            .arg(shift)
            .arg(hours));
}

} // namespace

class TestTimesheetStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_store = std::make_unique<TimesheetStore>(m_app->data);
    }
    void cleanup()
    {
        m_store.reset();
        m_app.reset();
    }

    void firstRecordCreatesTheRow()
    {
        const QDate date(2024, 3, 5);
        addRecord(m_admin, 101, 1, date, "7");
        // The first post for a worker, shift and month inserts the row, with 7 in the fifth day
        // column and 0 everywhere else.
        m_store->PostDayHours(101, 1, date);
        QCOMPARE(
            monthRows(m_admin, 3, 2024),
            QStringList{"101/1,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"});
    }

    void secondRecordSumsTheDay()
    {
        const QDate date(2024, 3, 5);
        addRecord(m_admin, 101, 1, date, "7");
        m_store->PostDayHours(101, 1, date);
        addRecord(m_admin, 101, 1, date, "3");
        // After the second post the day holds 7 + 3 = 10, still in the single row.
        m_store->PostDayHours(101, 1, date);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 10);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel"), 1);
    }

    // Saving a record and posting its day run as one unit: when the caller
    // gives up, neither the record nor the day cell stays.
    void postJoinsTheCallersTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void postJoinsTheCallersTransaction()
    {
        QFETCH(bool, commit);
        const QDate date(2024, 3, 5);
        {
            db::Transaction unit(m_app->data.ADO_DB);
            db::Command insert(m_app->data.ADO_DB,
                               "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                               "brak, data, smena, color, time, vvod, ok, prize) values (101, 1, "
                               "1, 1, 1, 0, :data, 1, 0, 6, now(), 'no', 0)");
            insert.setParam("data", date);
            insert.execute();
            m_store->PostDayHours(101, 1, date);
            // The record and the post share one transaction. Leaving the scope without commit() is
            // expected to undo both, so a rollback leaves neither the record nor the h_tabel row.
            QVERIFY(m_app->data.ADO_DB.inTransaction()); // the post did not end the unit
            if (commit)
                unit.commit();
        }
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), commit ? 1 : 0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel"), commit ? 1 : 0);
        if (commit)
            QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 6);
    }

    void recountAfterDeletingOneThenTheLast()
    {
        const QDate date(2024, 3, 5);
        addRecord(m_admin, 101, 1, date, "7");
        addRecord(m_admin, 101, 1, date, "3");
        addRecord(m_admin, 101, 1, date.addDays(1), "8");
        m_store->PostDayHours(101, 1, date);
        m_store->PostDayHours(101, 1, date.addDays(1));
        // Deleting the 7-hour record and recounting leaves 3. Deleting the last record of the 5th
        // leaves 0 there, but the row stays because the 6th still holds 8.
        m_admin.exec("delete from accounts_dep.smena where time = 7");
        m_store->RecountDayHours(101, 1, date);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 3);
        m_admin.exec("delete from accounts_dep.smena where time = 3");
        m_store->RecountDayHours(101, 1, date);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 0);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 6), 8);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel"), 1);
    }

    void recountNeverCreatesARow()
    {
        // Recounting a worker and shift with no row for the month must not insert an empty row.
        m_store->RecountDayHours(101, 2, QDate(2024, 3, 5));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel"), 0);
    }

    void overtimeAndNullHours()
    {
        const QDate date(2024, 4, 30);
        addRecord(m_admin, 102, 4, date, "5");
        // A null time counts as 0 in the day cell.
        addRecord(m_admin, 103, 4, date, "null");
        m_store->PostDayHours(102, 4, date);
        m_store->PostDayHours(103, 4, date);
        QCOMPARE(cell(m_admin, 102, 4, 4, 2024, 30), 5);
        QCOMPARE(cell(m_admin, 103, 4, 4, 2024, 30), 0);
    }

    void movedRecordLeavesTheOldCell()
    {
        addRecord(m_admin, 101, 1, QDate(2024, 3, 5), "6");
        m_store->PostDayHours(101, 1, QDate(2024, 3, 5));
        // Moving the record to another worker and day and posting the new place does not clear the
        // old cell, which keeps 6.
        m_admin.exec("update accounts_dep.smena set w_id = 102, data = '2024-03-07'");
        m_store->PostDayHours(102, 1, QDate(2024, 3, 7));
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 6);
        QCOMPARE(cell(m_admin, 102, 1, 3, 2024, 7), 6);
    }

    void rebuildMatchesTheRowByRowAlgorithm_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::newRow("leap February") << 2 << 2024;
        QTest::newRow("plain February") << 2 << 2023;
        QTest::newRow("31 days") << 3 << 2024;
        QTest::newRow("30 days") << 4 << 2024;
    }
    // Seeding with month * 10000 + year (22024 for February 2024) makes each data row's records
    // reproducible. The 120 records fall on random workers 101–104, shifts 1–4 and days of the
    // month, with 0 to 12 hours or null (one in six).
    void rebuildMatchesTheRowByRowAlgorithm()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        // Several workers and shifts, null hours, a stale row and a neighbour month.
        QRandomGenerator random(month * 10000 + year);
        const int days = QDate(year, month, 1).daysInMonth();
        QStringList values;
        for (int i = 0; i < 120; ++i) {
            const QDate date(year, month, 1 + int(random.bounded(days)));
            const QString hours = random.bounded(6) == 0 ? QStringLiteral("null")
                                                         : QString::number(random.bounded(13));
            values << QStringLiteral("(%1, 1, 1, 1, 1, 0, '%2', %3, 0, %4, now(), 'no', 0)")
                          .arg(101 + random.bounded(4))
                          .arg(date.toString(Qt::ISODate))
                          .arg(1 + random.bounded(4))
                          .arg(hours);
        }
        // A record on the first day of the next month must not reach this month's rows.
        values << QStringLiteral("(101, 1, 1, 1, 1, 0, '%1', 1, 0, 9, now(), 'no', 0)")
                      .arg(QDate(year, month, 1).addMonths(1).toString(Qt::ISODate));
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize) values " +
                     values.join(", "));
        // Worker 999 has no records, so this row must vanish in both rebuilds. It is inserted
        // again before the store's rebuild because the first rebuild removes it.
        const QString stale = QStringLiteral("insert into accounts_dep.h_tabel(w_id, smena, month, "
                                             "year, d1) values (999, 2, %1, %2, 5)")
                                  .arg(month)
                                  .arg(year);

        m_admin.exec(stale);
        literalRebuild(m_admin.connection, month, year);
        const QStringList expected = monthRows(m_admin, month, year);
        // At least 8 of the 16 possible worker and shift rows must exist, so the comparison covers
        // a real spread of data.
        QVERIFY(expected.size() >= 8);

        m_admin.exec(stale);
        QList<int> positions;
        int maximum = 0;
        m_store->RebuildMonth(month, year,
                              {[&](int max) { maximum = max; }, [&](int p) { positions << p; }});
        QCOMPARE(monthRows(m_admin, month, year), expected);
        // Progress reports the month's day count as its maximum and then positions from day 1 to
        // the last day.
        QCOMPARE(maximum, days);
        QCOMPARE(positions.first(), 1);
        QCOMPARE(positions.last(), days);
        // Days 29 to 31 hold hours only when the month has them: never in a plain February, and in
        // the other rows as long as records landed there.
        QCOMPARE(m_admin.count(QStringLiteral("select count(*) from accounts_dep.h_tabel where "
                                              "month=%1 and year=%2 and (d29+d30+d31 > 0)")
                                   .arg(month)
                                   .arg(year)) > 0,
                 days > 28);
    }

    void rebuildOfAnEmptyMonthLeavesNoRows()
    {
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d3) values "
                     "(101, 1, 5, 2024, 8), (101, 4, 5, 2024, 2), (101, 1, 6, 2024, 1)");
        // A month without records loses all its rows, here both of May's, while June's row stays.
        // An empty Progress is accepted.
        m_store->RebuildMonth(5, 2024, {});
        QCOMPARE(monthRows(m_admin, 5, 2024), QStringList{});
        QCOMPARE(monthRows(m_admin, 6, 2024).size(), 1);
    }

    void failedRebuildLeavesTheMonthAsItWas()
    {
        addRecord(m_admin, 101, 1, QDate(2024, 3, 5), "4");
        addRecord(m_admin, 102, 2, QDate(2024, 3, 20), "6");
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d5) values "
                     "(101, 1, 3, 2024, 8), (555, 3, 3, 2024, 1)");
        const QStringList before = monthRows(m_admin, 3, 2024);

        ErrorGuard guard(m_app->messages);
        // The exception thrown from progress at day 15 escapes RebuildMonth. ErrorGuard reports
        // its text and returns false, and the month's rows come back exactly as they were, so the
        // rebuild's writes are undone as a whole.
        const bool finished = guard.run([&] {
            m_store->RebuildMonth(3, 2024,
                                  {{}, [](int day) {
                                       if (day == 15)
                                           throw std::runtime_error("прервано на 15-м дне");
                                   }});
        });
        QVERIFY(!finished);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("прервано на 15-м дне"));
        QCOMPARE(monthRows(m_admin, 3, 2024), before);

        // The connection is usable afterwards and a full rebuild restores the rule.
        m_store->RebuildMonth(3, 2024, {});
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 4);
        QCOMPARE(monthRows(m_admin, 3, 2024).size(), 2);
    }

    // A rebuild started while another client saves a record and posts its day
    // waits for that save: the month never holds two rows for one worker and shift.
    void rebuildWaitsForAPostInProgress()
    {
        addRecord(m_admin, 101, 1, QDate(2024, 3, 4), "5"); // the month is not built yet
        std::atomic<bool> posted{false};
        std::atomic<int> failures{0};
        // The other client has its own messages, data module and connection. It inserts a record
        // and posts the 5th inside a transaction, then holds that transaction open for 400 ms
        // before committing.
        std::thread saving([&] {
            try {
                ScriptedMessages messages;
                DataModule data(messages);
                testdb::openAs(data.ADO_DB, testdb::sysParams());
                TimesheetStore store(data);
                db::Transaction unit(data.ADO_DB);
                db::Command insert(data.ADO_DB,
                                   "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                                   "brak, data, smena, color, time, vvod, ok, prize) values (101, "
                                   "1, 1, 1, 1, 0, '2024-03-05', 1, 0, 3, now(), 'no', 0)");
                insert.execute();
                store.PostDayHours(101, 1, QDate(2024, 3, 5));
                posted = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                unit.commit();
            } catch (...) {
                ++failures;
                // `posted` is set on failure too, so the wait below cannot spin forever.
                posted = true;
            }
        });
        while (!posted.load())
            std::this_thread::yield();
        // The rebuild starts while the other transaction is still open. It must end with one row
        // for worker 101 that holds both the 4th (5 hours) and the committed 5th (3 hours).
        m_store->RebuildMonth(3, 2024, {});
        saving.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel where w_id = 101"), 1);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 4), 5);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 3);
    }

    // Another client writes a day of the month while a rebuild has read the
    // month's hours and not yet written its rows: its write waits for the
    // rebuild and then counts on the rebuilt row, so the month keeps one row
    // whose cell holds the day's hours.
    void aDayWrittenDuringARebuildWaitsForIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("postedByServer"); // else recounted by the client
        QTest::addColumn<int>("hours");
        QTest::newRow("a record deleted, the day recounted by the client")
            << "delete from accounts_dep.smena where time = 3" << false << 5;
        QTest::newRow("a record added, the day posted by the server")
            << "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
               "color, time, vvod, ok, prize) values (101, 1, 1, 1, 1, 0, '2024-03-04', 1, 0, 2, "
               "now(), 'no', 0)"
            << true << 10;
    }
    void aDayWrittenDuringARebuildWaitsForIt()
    {
        QFETCH(QString, change);
        QFETCH(bool, postedByServer);
        QFETCH(int, hours);
        const QDate day(2024, 3, 4);
        // The 4th starts at 5 + 3 hours, and the first rebuild makes the month's row. The expected
        // results are 5 after deleting the 3-hour record and 5 + 3 + 2 = 10 after adding a 2-hour
        // one.
        addRecord(m_admin, 101, 1, day, "5");
        addRecord(m_admin, 101, 1, day, "3");
        m_store->RebuildMonth(3, 2024, {});

        std::atomic<int> otherPid{0};
        std::atomic<int> failures{0};
        std::thread other;
        const auto writeTheDay = [&] {
            try {
                ScriptedMessages messages;
                DataModule data(messages);
                testdb::openAs(data.ADO_DB, testdb::sysParams());
                otherPid = testdb::backendPid(data.ADO_DB);
                db::Command(data.ADO_DB, change).execute();
                if (postedByServer)
                    db::Command(data.ADO_DB,
                                "select accounts_dep.h_tabel__post_day(101, 1, '2024-03-04')")
                        .execute();
                else
                    TimesheetStore(data).RecountDayHours(101, 1, day);
            } catch (...) {
                ++failures;
            }
        };
        TimesheetStore::Progress progress;
        // Runs at each progress step; only the step at position 31, March's last day, starts the
        // other client, and joinable() keeps it to one start.
        progress.setPosition = [&](int position) {
            if (position < 31 || other.joinable())
                return;
            other = std::thread(writeTheDay);
            // On until the other client waits for a lock this rebuild holds.
            QElapsedTimer waited;
            waited.start();
            // Waits until pg_stat_activity shows the other backend waiting for a lock, proof that
            // its write is blocked by this rebuild. otherPid stays 0 until that client has
            // connected. The 5-second limit keeps the test from hanging if the wait never shows.
            while (waited.elapsed() < 5000 &&
                   (otherPid.load() == 0 ||
                    m_admin.count(QStringLiteral("select count(*) from pg_stat_activity where "
                                                 "pid = %1 and wait_event_type = 'Lock'")
                                      .arg(otherPid.load())) == 0))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        m_store->RebuildMonth(3, 2024, progress);
        // The thread is joined only after the rebuild has returned and released its locks, so the
        // blocked write can finish first.
        other.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel where w_id = 101"), 1);
        QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 4), hours);
    }

    void concurrentFirstPostsMakeOneRow()
    {
        const QDate date(2024, 3, 5);
        // Forty rounds give the race many chances. Each round starts from one 8-hour record and no
        // h_tabel row.
        for (int round = 0; round < 40; ++round) {
            m_admin.exec("delete from accounts_dep.h_tabel");
            m_admin.exec("delete from accounts_dep.smena");
            addRecord(m_admin, 101, 1, date, "8");
            std::atomic<int> ready{0};
            std::atomic<int> failures{0};
            const auto post = [&] {
                ScriptedMessages messages;
                DataModule data(messages);
                testdb::openAs(data.ADO_DB, testdb::sysParams());
                TimesheetStore store(data);
                // Each thread counts itself ready and spins until both are, so the two first posts
                // start as close together as possible.
                ++ready;
                while (ready.load() < 2) {
                }
                try {
                    store.PostDayHours(101, 1, date);
                } catch (...) {
                    ++failures;
                }
            };
            std::thread a(post);
            std::thread b(post);
            a.join();
            b.join();
            QCOMPARE(failures.load(), 0);
            // Both posts succeed, and exactly one row holds 8 hours rather than two rows or a
            // doubled cell.
            QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel"), 1);
            QCOMPARE(cell(m_admin, 101, 1, 3, 2024, 5), 8);
        }
    }

private:
    // Built once with the test object; the app and the store are rebuilt per test, with the store
    // released before the app whose data it uses.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<TimesheetStore> m_store;
};

QTEST_MAIN(TestTimesheetStore)
#include "tst_TimesheetStore.moc"
