/*
 * Checks the server's division of a brigade record's output among its members, through the
 * client's BrigadeStore and statements. Each test resets the database, then seeds record 600 with
 * addRecord and its members with addMembers. It reads the list the way the brigade area does
 * (seenList) and calls divideShares or setMemberShare on an operator connection. Results are
 * compared with parts worked out by hand, with summed quantity and money, with the timesheet cells
 * and with the worker report. Every refusal must leave the snapshot from everything() unchanged.
 * largest_remainder_parts is also called directly.
 */
#include "TestDatabase.h"
#include "db/Query.h"
#include "layouts/QueryText.h"
#include "period/PeriodQuery.h"
#include "records/BrigadeStore.h"
#include "records/EditorSql.h"

#include <QtTest>

using brigade_shares::Division;

namespace {
// The one record every test divides; addRecord inserts it under this id.
constexpr int record = 600;
const QDate day(2024, 3, 4);

// A member as the table writes him: person, hours (0: none given), KTU.
struct Member {
    int person;
    int hours;
    double ktu;
};

// A member's part as worked out by hand for the table: his worker number,
// quantity, rejects and hours after the division.
struct Part {
    int worker;
    double quantity;
    int rejects;
    int hours;
};

} // namespace

// Registers the types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(Division)
Q_DECLARE_METATYPE(QList<Member>)
Q_DECLARE_METATYPE(QList<Part>)

// The division of a brigade's output on the server, through the client's store
// and statements: the parts of each way against parts worked out by hand, the
// money, the members' timesheet cells and "Детальный отчет по рабочим"; and
// every refusal, which leaves everything as it was.
class TestBrigadeShares : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Resets the database to the fixture state, then opens the operator connection the stores
        // use.
        m_admin.reset();
        testdb::openAs(m_operator, testdb::sysParams());
    }
    void cleanup() { m_operator.close(); }

    void divisions_data()
    {
        QTest::addColumn<Division>("division");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("rejects");
        QTest::addColumn<QList<Member>>("members");
        QTest::addColumn<QList<Part>>("parts"); // in the order of the members

        // The equal division of before: the record's hours are split too, the
        // record's own worker first, whatever hours the members were given.
        QTest::newRow("equal, 10 among 3")
            << Division::Equal << 10.0 << 0 << QList<Member>{{2, 8, 1}, {3, 2, 1}, {4, 8, 1}}
            << QList<Part>{{102, 4, 0, 3}, {103, 3, 0, 3}, {104, 3, 0, 2}};
        // 80/18 = 4,44; 60/18 = 3,33; 40/18 = 2,22: the piece left goes to 0,44.
        QTest::newRow("by hours 8, 6, 4 of 10")
            << Division::Hours << 10.0 << 0 << QList<Member>{{2, 8, 1}, {3, 6, 1.5}, {4, 4, 1}}
            << QList<Part>{{102, 5, 0, 8}, {103, 3, 0, 6}, {104, 2, 0, 4}};
        // Good pieces 5: 2,0; 1,67; 1,33 → 2, 2, 1. Rejects 2: 0,8; 0,67; 0,53 → 1, 1, 0.
        QTest::newRow("by KTU 1,2, 1, 0,8 of 7 with 2 rejects")
            << Division::Ktu << 7.0 << 2 << QList<Member>{{2, 8, 1.2}, {3, 8, 1}, {4, 6, 0.8}}
            << QList<Part>{{102, 3, 1, 8}, {103, 3, 1, 8}, {104, 1, 0, 6}};
        // Weights 8 × 1 and 4 × 1,5: 9 × 8/14 = 5,14; 9 × 6/14 = 3,86.
        QTest::newRow("by hours and KTU")
            << Division::HoursKtu << 9.0 << 0 << QList<Member>{{2, 8, 1}, {3, 4, 1.5}}
            << QList<Part>{{102, 5, 0, 8}, {103, 4, 0, 4}};
        // Equal weights, 5 pieces: 1,67 each; the two left go to the first two
        // listed, the record's own worker being the second.
        QTest::newRow("ties go to the first listed")
            << Division::Hours << 5.0 << 0 << QList<Member>{{3, 4, 1}, {2, 4, 1}, {4, 4, 1}}
            << QList<Part>{{103, 2, 0, 4}, {102, 2, 0, 4}, {104, 1, 0, 4}};
        // A single member takes the whole quantity and the reject, with his own 6 hours.
        QTest::newRow("one member") << Division::Ktu << 10.0 << 1 << QList<Member>{{2, 6, 2.5}}
                                    << QList<Part>{{102, 10, 1, 6}};
        // Thousandths: 10001 / 3 = 3333,67 each.
        QTest::newRow("a fractional quantity")
            << Division::Hours << 10.001 << 0 << QList<Member>{{2, 5, 1}, {3, 5, 1}, {4, 5, 1}}
            << QList<Part>{{102, 3.334, 0, 5}, {103, 3.334, 0, 5}, {104, 3.333, 0, 5}};
        // The record passes to the first listed; 10 × 8/12 = 6,67, 10 × 4/12 = 3,33.
        QTest::newRow("the record's own worker not a member")
            << Division::Hours << 10.0 << 0 << QList<Member>{{3, 8, 1}, {4, 4, 1}}
            << QList<Part>{{103, 7, 0, 8}, {104, 3, 0, 4}};
    }
    void divisions()
    {
        QFETCH(Division, division);
        QFETCH(double, quantity);
        QFETCH(int, rejects);
        QFETCH(QList<Member>, members);
        QFETCH(QList<Part>, parts);
        // A rate with four decimals, so that the money check below resolves to the ten-thousandth.
        const double rate = 12.3456;
        addRecord(quantity, rejects, rate, 8);
        addMembers(members);

        BrigadeStore store(m_operator);
        // An empty optional means no refusal, so comparing against an empty string checks that the
        // division went through.
        QCOMPARE(store.divideShares(record, division, seenList()).value_or(QString()), QString());

        // Each member's record, as worked out by hand.
        db::Query shares(m_admin.connection, "select w_id, kol_vo, brak, time, cena, division from "
                                             "accounts_dep.smena order by id");
        shares.open();
        QCOMPARE(shares.rowCount(), parts.size());
        double money = 0;
        for (const Part& part : parts) {
            // Person n of the members becomes worker 100 + n in the records, as the Part tables
            // are written.
            QVERIFY2(shares.locate("w_id", part.worker), qPrintable(QString::number(part.worker)));
            QCOMPARE(shares.number("kol_vo"), part.quantity);
            QCOMPARE(shares.integer("brak"), part.rejects);
            QCOMPARE(shares.integer("time"), part.hours);
            QCOMPARE(shares.number("cena"), rate);
            QCOMPARE(shares.text("division"), brigade_shares::code(division));
            money += (part.quantity - part.rejects) * rate;
        }
        // The parts add up to the record, its money to the ten-thousandth.
        QCOMPARE(m_admin.scalar("select sum(kol_vo::numeric) from accounts_dep.smena").toDouble(),
                 quantity);
        QCOMPARE(m_admin.count("select sum(brak) from accounts_dep.smena"), rejects);
        // The server compares the divided money with the record's money, both rounded to four
        // places.
        QCOMPARE(m_admin
                     .scalar("select round(sum((kol_vo::numeric - brak) * cena::numeric), 4) = "
                             "round((" +
                             QString::number(quantity, 'f', 3) + " - " + QString::number(rejects) +
                             ") * " + QString::number(rate, 'f', 4) +
                             ", 4) from accounts_dep.smena")
                     .toBool(),
                 true);
        QVERIFY(qFuzzyCompare(money, (quantity - rejects) * rate));

        // Each member's timesheet cell holds his part's hours; the record's
        // worker left out of the brigade keeps none of it.
        for (const Part& part : parts)
            QCOMPARE(cell(part.worker), part.hours);
        // The record's worker starts with 8 hours in his cell; if he is not a member, the division
        // must take them all away.
        if (std::none_of(parts.begin(), parts.end(), [](const Part& p) { return p.worker == 102; }))
            QCOMPARE(cell(102), 0);

        // "Детальный отчет по рабочим": each worker's quantity and sum are his part's.
        db::Query report(m_operator, QString::fromUtf8(layouts::sql::WorkerDetail));
        report_period::applyTo(report, {QDate(2024, 3, 1), QDate(2024, 4, 1)}, 0);
        report.open();
        QCOMPARE(report.rowCount(), parts.size());
        for (const Part& part : parts) {
            QVERIFY(report.locate("fio", workerName(part.worker)));
            QCOMPARE(report.number("kolvo"), part.quantity);
            QCOMPARE(report.integer("brk"), part.rejects);
            // Report sums are compared scaled by 10000 and rounded, that is, to the
            // ten-thousandth.
            QCOMPARE(qRound64(report.number("summa") * 10000),
                     qRound64((part.quantity - part.rejects) * rate * 10000));
        }

        // Every member holds his part; dividing again divides nothing.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.person_temp where "
                               "id_smena_share is null"),
                 0);
        const QString divided = m_admin.recordsSnapshot();
        // A second division of the same record must leave the records snapshot identical.
        QCOMPARE(store.divideShares(record, division, seenList()).value_or(QString()), QString());
        QCOMPARE(m_admin.recordsSnapshot(), divided);
    }

    // A member's hours and KTU the server will not take: refused in words
    // when written, and nothing changes.
    void memberValuesRefused_data()
    {
        QTest::addColumn<int>("hours"); // 0 stands for 0, -1 for none
        QTest::addColumn<double>("ktu");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("KTU 0") << 8 << 0.0
                               << "КТУ члена бригады должен быть больше 0 и не больше 3, а "
                                  "указано 0,00.";
        QTest::newRow("KTU above 3") << 8 << 3.01
                                     << "КТУ члена бригады должен быть больше 0 и не больше 3, "
                                        "а указано 3,01.";
        QTest::newRow("hours 0") << 0 << 1.0
                                 << "Часы члена бригады должны быть больше 0, а указано 0.";
        // 9 hours exceed the record's 8-hour shift.
        QTest::newRow("hours beyond the shift")
            << 9 << 1.0
            << "Часы члена бригады (9) больше, чем длится смена записи (8 ч, поле «Время»).";
    }
    void memberValuesRefused()
    {
        QFETCH(int, hours);
        QFETCH(double, ktu);
        QFETCH(QString, refusal);
        addRecord(10, 0, 12.5, 8);
        addMembers({{2, 8, 1}, {3, 4, 1}});
        // Taken before the call, so the refusal can be shown to change nothing.
        const QString before = everything();
        BrigadeStore store(m_operator);
        QCOMPARE(store
                     .setMemberShare(record, memberId(3),
                                     hours < 0 ? std::nullopt : std::optional<int>(hours), ktu)
                     .value_or(QString()),
                 refusal);
        QCOMPARE(everything(), before);
        // The bounds themselves are taken.
        QCOMPARE(store.setMemberShare(record, memberId(3), 8, 3.0).value_or(QString()), QString());
        // The stored pair must read 8 hours and KTU 3.00.
        QCOMPARE(m_admin
                     .scalar("select hours || '/' || ktu from accounts_dep.person_temp "
                             "where id_person = 3")
                     .toString(),
                 QStringLiteral("8/3.00"));
    }

    // Hours given to a member another operator removed, or one whose share
    // is divided off already, change nothing.
    void memberGoneOrDividedIsRefused()
    {
        addRecord(10, 0, 12.5, 8);
        addMembers({{2, 8, 1}, {3, 4, 1}});
        // Member 3 is deleted, and every remaining member is marked as already divided off into
        // the record.
        const qlonglong removed = memberId(3);
        m_admin.exec(QString("delete from accounts_dep.person_temp where id = %1").arg(removed));
        m_admin.exec(
            QString("update accounts_dep.person_temp set id_smena_share = %1").arg(record));
        const QString before = everything();
        BrigadeStore store(m_operator);
        const QString gone = QStringLiteral("Этого члена бригады уже нет в списке, или его доля "
                                            "уже выделена: список прочитан заново.");
        // Both the deleted member and the divided one get the same refusal.
        QCOMPARE(store.setMemberShare(record, removed, 4, 1).value_or(QString()), gone);
        QCOMPARE(store.setMemberShare(record, memberId(2), 4, 1).value_or(QString()), gone);
        QCOMPARE(everything(), before);
    }

    // What the division itself refuses at the moment it writes.
    void divisionRefused_data()
    {
        QTest::addColumn<Division>("division");
        QTest::addColumn<QString>("meanwhile"); // done by someone else after the list was read
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a member without hours")
            << Division::Hours
            << "update accounts_dep.person_temp set hours = null where id_person = 3"
            << "У «Сидоров С.С.» не указаны часы.";
        QTest::newRow("without hours by KTU too")
            << Division::Ktu
            << "update accounts_dep.person_temp set hours = null where id_person = 3"
            << "У «Сидоров С.С.» не указаны часы.";
        QTest::newRow("the shift shortened below a member's hours")
            << Division::HoursKtu << "update accounts_dep.smena set time = 6"
            << "Часы «Петров П.П.» (8) должны быть больше 0 и не больше, чем длится смена "
               "записи (6 ч).";
        QTest::newRow("a member added by another operator")
            << Division::Hours
            << "insert into accounts_dep.person_temp(id_smena, id_person, hours) values (600, 4, 8)"
            << "Бригаду записи изменил другой оператор: список прочитан заново. Проверьте его и "
               "разделите выработку ещё раз.";
        QTest::newRow("hours changed by another operator")
            << Division::Equal
            << "update accounts_dep.person_temp set hours = 2 where id_person = 3"
            << "Бригаду записи изменил другой оператор: список прочитан заново. Проверьте его и "
               "разделите выработку ещё раз.";
    }
    void divisionRefused()
    {
        QFETCH(Division, division);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        addRecord(10, 0, 12.5, 8);
        addMembers({{2, 8, 1}, {3, 4, 1}});
        // When the expected refusal is about a changed list, the stale list read before the other
        // operator's change is kept, so the server can notice the change. Otherwise the list is
        // read again, so the check under test is the one that refuses.
        const bool listChanges = refusal.startsWith("Бригаду");
        QString seen = seenList();
        m_admin.exec(meanwhile);
        if (!listChanges)
            seen = seenList();
        const QString before = everything();
        BrigadeStore store(m_operator);
        QCOMPARE(store.divideShares(record, division, seen).value_or(QString()), refusal);
        QCOMPARE(everything(), before);
    }

    void samePersonTwiceIsRefused()
    {
        addRecord(10, 0, 12.5, 8);
        // Person 3 is listed twice.
        addMembers({{2, 8, 1}, {3, 4, 1}, {3, 4, 1}});
        const QString before = everything();
        BrigadeStore store(m_operator);
        QCOMPARE(store.divideShares(record, Division::Hours, seenList()).value_or(QString()),
                 QStringLiteral("«Сидоров С.С.» записан в бригаду дважды: удалите лишнюю строку."));
        QCOMPARE(everything(), before);
    }

    // Whole units in proportion, straight from the server's arithmetic.
    void largestRemainderParts_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("weights");
        QTest::addColumn<QString>("parts");
        QTest::newRow("even") << "9"
                              << "{1,1,1}"
                              << "{3,3,3}";
        // Each quota is 0.67 with floor 0; the two units left go to the first two weights.
        QTest::newRow("ties to the first") << "2"
                                           << "{1,1,1}"
                                           << "{1,1,0}";
        // Quotas 0.33 and 0.67: the single unit goes to the larger remainder, not to the first
        // listed.
        QTest::newRow("largest remainder wins over order") << "1"
                                                           << "{1,2}"
                                                           << "{0,1}";
        QTest::newRow("nothing to divide") << "0"
                                           << "{8,6,4}"
                                           << "{0,0,0}";
        // Quotas are 6.25 and 3.75, floors 6 and 3; the unit left goes to the 0.75 remainder,
        // giving 6 and 4.
        QTest::newRow("decimal weights") << "10"
                                         << "{1.25,0.75}"
                                         << "{6,4}";
        QTest::newRow("one weight") << "17"
                                    << "{0.3}"
                                    << "{17}";
    }
    void largestRemainderParts()
    {
        QFETCH(QString, total);
        QFETCH(QString, weights);
        QFETCH(QString, parts);
        // The result is cast to int[] and then to text, to compare with the brace form in the
        // table.
        QCOMPARE(m_admin
                     .scalar("select accounts_dep.largest_remainder_parts(" + total + ", '" +
                             weights + "'::numeric[])::int[]::text")
                     .toString(),
                 parts);
    }

private:
    void addRecord(double quantity, int rejects, double rate, int hours)
    {
        // The rate is written with four decimals and the quantity with three; vvod is the server's
        // now().
        m_admin.exec(QString("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, "
                             "brak, data, smena, color, time, vvod, ok, prize) values (%1, 102, "
                             "1, 1, %2, %3, %4, '2024-03-04', 1, 0, %5, now(), 'no', 0)")
                         .arg(record)
                         .arg(rate, 0, 'f', 4)
                         .arg(quantity, 0, 'f', 3)
                         .arg(rejects)
                         .arg(hours));
        // The record's worker gets 8 hours on day 4, whatever hours are given to the record.
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4) values "
                     "(102, 1, 3, 2024, 8)");
    }
    void addMembers(const QList<Member>& members)
    {
        // Hours that are not positive are written as null; KTU is written with two decimals.
        for (const Member& m : members)
            m_admin.exec(QString("insert into accounts_dep.person_temp(id_smena, id_person, hours, "
                                 "ktu) values (%1, %2, %3, %4)")
                             .arg(record)
                             .arg(m.person)
                             .arg(m.hours > 0 ? QString::number(m.hours) : QString("null"))
                             .arg(m.ktu, 0, 'f', 2));
    }
    // The list as the brigade area reads it, through the client's statement.
    QString seenList()
    {
        db::Query list(m_operator, editor_sql::brigade());
        list.setParam("s_id", record);
        list.open();
        // An empty list gives an empty string; otherwise it gives the seen column of the first
        // row.
        return list.isEmpty() ? QString() : list.text("seen");
    }
    qlonglong memberId(int person)
    {
        // min(id) picks the first row when a person is listed twice.
        return m_admin
            .scalar(QString("select min(id) from accounts_dep.person_temp where id_person = %1")
                        .arg(person))
            .toLongLong();
    }
    int cell(int worker)
    {
        // coalesce gives 0 for a worker with no timesheet row.
        return m_admin.count(QString("select coalesce(sum(d4), 0) from accounts_dep.h_tabel "
                                     "where w_id = %1 and smena = 1 and month = 3 and year = 2024")
                                 .arg(worker));
    }
    static QString workerName(int worker)
    {
        // Matches the names the report prints for workers 102 and 103; any other number gets the
        // third name.
        switch (worker) {
        case 102:
            return QStringLiteral("Петров П.П.");
        case 103:
            return QStringLiteral("Сидоров С.С.");
        default:
            return QStringLiteral("Абрамов А.А.");
        }
    }
    // Records, materials, brigade with hours and KTU, and the timesheet.
    QString everything()
    {
        // Joins the records snapshot, the members' hours, KTU and share marks, the timesheet
        // cells, and each record's hours and division code, so any change to them alters the
        // string.
        return m_admin.recordsSnapshot() + '|' +
               m_admin
                   .scalar("select coalesce(string_agg(format('%s:%s:%s:%s', id, hours, ktu, "
                           "id_smena_share), ',' order by id), '') || '|' || (select coalesce("
                           "string_agg(format('%s:%s:%s', w_id, smena, d4), ',' order by w_id, "
                           "smena), '') from accounts_dep.h_tabel) || '|' || (select "
                           "string_agg(format('%s:%s:%s', id, time, division), ',' order by id) "
                           "from accounts_dep.smena) from accounts_dep.person_temp")
                   .toString();
    }

    testdb::Admin m_admin;
    // The stores run on this connection, opened in init and closed in cleanup.
    db::Connection m_operator;
};

QTEST_MAIN(TestBrigadeShares)
#include "tst_BrigadeShares.moc"
