/*
 * Tests corrections of accepted piecework records made on the server through a RoleClient's
 * records.correct call, checked by reading the tables back through the administrator connection
 * m_admin. Before each test, init resets the database and inserts requisition 1 and accepted
 * records 500 (worker 102) and 501 (worker 103), each posted to the timesheet. A test reads record
 * 500's version as its xmin and passes it to correct with a reason, new values and a flag for
 * carrying materials and brigade over. The test then compares records, correction links, history
 * entries and timesheet cells with the expected figures. Report statements are run through
 * reportRows so that two databases can be compared row by row.
 */
#include "RoleClient.h"
#include "RoleLogins.h"
#include "chartdata/ChartStatements.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "history/HistoryReader.h"
#include "layouts/QueryText.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {
// Record 500 is the one corrected. Record 501 belongs to worker 103 and must stay out of the
// correction's history chain.
constexpr int original = 500;
constexpr int neighbour = 501;
// Both records are inserted on this date, and the reports and timesheet cells are read for March
// 2024.
const QDate march4(2024, 3, 4);
// Stored as the correction's reason, and checked in the correction link and in the history entry's
// new values.
const QString reason = QStringLiteral("пересчитали партию");

// The correction every test makes of record 500 unless it says otherwise:
// another worker, fewer pieces and hours, no rejects.
RecordValues corrected()
{
    // From record 500's 10 pieces, 1 reject and 8 hours for worker 102, this gives 7, 0 and 6 for
    // worker 103. idDoc and idDocItem match the requisition and item that addAccepted inserts, so
    // only worker and figures differ.
    RecordValues values = recordOf(103, march4, 7);
    values.rejects = 0;
    values.hours = 6;
    values.idDoc = 1;
    values.idDocItem = 100;
    return values;
}

// A report's rows as text, numbers to four decimals; rows whose numbers are
// all zero are left out (a worker whose record was reversed entirely keeps a
// line of zeros in a grouped sum, which says nothing).
QStringList reportRows(db::Connection& connection, const char* statement)
{
    // The statement's own SQL text decides which parameters it takes.
    db::Query query(connection, QString::fromUtf8(statement));
    const QString sql = query.sql();
    // Statements with a date range get March 1 to April 1; the others get month 3 and year 2024.
    // Both ways cover the records dated March 4.
    if (sql.contains(QLatin1String(":data1"))) {
        query.setParam("data1", QDate(2024, 3, 1));
        query.setParam("data2", QDate(2024, 4, 1));
    } else {
        query.setParam("mnth", 3);
        query.setParam("yea", 2024);
    }
    query.open();
    QStringList rows;
    for (int row = 0; row < query.rowCount(); ++row) {
        QStringList cells;
        bool allZero = true;
        bool anyNumber = false;
        for (int column = 0; column < int(query.fieldNames().size()); ++column) {
            const QVariant value = query.valueAt(row, column);
            bool number = false;
            // Every value is first tried as a number from its text, so "12.5" parses while a name
            // does not.
            const double x = value.toString().toDouble(&number);
            // A worker's number is a key, not a figure.
            const bool key = query.fieldNames().at(column) == u"w_id";
            // Only non-string values that parse are normalised to four decimals, so 137.5 becomes
            // "137.5000" whether the database returns 137.5 or 137.50. Numeric-looking text and
            // worker ids stay as text.
            if (number && !key && value.typeId() != QMetaType::QString) {
                anyNumber = true;
                // Stays true only while every numeric cell is within 1e-9 of zero.
                allZero = allZero && qAbs(x) < 1e-9;
                cells << QString::number(x, 'f', 4);
            } else {
                cells << value.toString().trimmed();
            }
        }
        // Rows without any numeric cell are always kept. Rows with numbers are dropped only when
        // all of them are zero.
        if (!anyNumber || !allZero)
            rows << cells.join(u'|');
    }
    // Sorting makes the comparison independent of the order the statement returns rows in.
    rows.sort();
    return rows;
}

// The name only labels failure messages. The statement is the SQL text run by reportRows.
struct Report {
    const char* name;
    const char* statement;
};

// Indexes here match the afterCorrection list built in everySumIsTheCorrectedOne, so the order
// must not differ between the two loops.
const Report reports[] = {
    {"Табель", layouts::sql::Timesheet},
    {"Отчет по рабочим", layouts::sql::WorkersReport},
    {"Отчет по изделиям", layouts::sql::ProductsReport},
    {"Детальный отчет по рабочим", layouts::sql::WorkerDetail},
    {"Детальный отчет по изделиям", layouts::sql::ProductDetail},
    {"Детальный отчет по заявкам", layouts::sql::RequisitionDetail},
    {"Диаграмма по дням", chart_data::sql::OutputByDay},
    {"Диаграмма по рабочим", chart_data::sql::OutputByWorker},
};
} // namespace

// Corrections of accepted records on the server, through the client's store:
// who may correct, what is written and what stays, every report and the
// timesheet summing to the corrected figures, the chain of corrections and
// the history, refusals in a closed month and two inspectors at once.
class TestCorrections : public QObject {
    Q_OBJECT
private slots:
    // Logins are created once for all tests and released after the last one.
    void initTestCase() { m_logins = std::make_unique<RoleLogins>(); }
    void cleanupTestCase() { m_logins.reset(); }
    // Runs before every test and every data row, so each starts from the same two accepted records
    // and their timesheet postings.
    void init()
    {
        m_admin.reset();
        addRequisition();
        // Record 500 has 10 pieces, 1 reject and 8 hours for worker 102. Record 501 has 4 pieces,
        // 0 rejects and 6 hours for worker 103.
        addAccepted(original, 102, 10, 1, 8);
        addAccepted(neighbour, 103, 4, 0, 6);
    }

    // Each row names a role and whether its correction must succeed.
    void whoMayCorrect_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("corrects");
        QTest::newRow("administrator") << "admin" << true;
        QTest::newRow("inspector") << "inspector" << true;
        QTest::newRow("operator") << "operator" << false;
        QTest::newRow("economist") << "economist" << false;
    }
    void whoMayCorrect()
    {
        QFETCH(QString, role);
        QFETCH(bool, corrects);
        // The second argument is the login name the role connects under. The history entry below
        // is expected to carry it.
        RoleClient client(m_logins->connectionString(role, "kontroler"));
        // Taken before the call so a refusal can be shown to have written nothing at all.
        const QString before = m_admin.recordsSnapshot();
        const QString originalBefore = row(original);
        const int entries = m_admin.count("select count(*) from piecework_audit.history");
        const CorrectionOutcome outcome =
            client.records.correct(original, version(original), reason, corrected(), false);
        // Holds whether the call succeeds or not: a correction adds records and never edits the
        // original row.
        QCOMPARE(row(original), originalBefore);
        if (!corrects) {
            QCOMPARE(outcome.refusal.value_or(QString()),
                     QString("Учётная запись %1 не может исправлять принятые записи выработки: "
                             "это делают контролёр и администратор.")
                         .arg(m_logins->login(role)));
            QCOMPARE(m_admin.recordsSnapshot(), before);
            QCOMPARE(m_admin.count("select count(*) from piecework_audit.history"), entries);
            return;
        }
        QVERIFY2(!outcome.refusal, qPrintable(outcome.refusal.value_or(QString())));
        const int correction = outcome.correctionId;
        // The link with who, why and the three records.
        QCOMPARE(m_admin
                     .scalar(QString("select format('%s/%s/%s/%s', original_id, correction_id, "
                                     "reason, made_by) from accounts_dep.smena_correction"))
                     .toString(),
                 QString("%1/%2/%3/%4")
                     .arg(original)
                     .arg(correction)
                     .arg(reason, m_logins->login(role)));
        // count reads the single integer the query returns, here the reversal id of the only
        // correction link.
        const int reversal = m_admin.count("select reversal_id from accounts_dep.smena_correction");
        // The reversal cancels the original to the piece and the hour.
        QCOMPARE(m_admin
                     .scalar(QString("select format('%s/%s/%s/%s/%s/%s/%s', w_id, kol_vo, brak, "
                                     "time, cena, data, ok) from accounts_dep.smena where id = %1")
                                 .arg(reversal))
                     .toString(),
                 QStringLiteral("102/-10/-1/-8/12.5/2024-03-04/ok"));
        QCOMPARE(m_admin
                     .scalar(QString("select format('%s/%s/%s/%s/%s/%s/%s/%s', w_id, kol_vo, brak, "
                                     "time, cena, data, ok, id_doc_item) from accounts_dep.smena "
                                     "where id = %1")
                                 .arg(correction))
                     .toString(),
                 QStringLiteral("103/7/0/6/12.5/2024-03-04/ok/100"));
        // One history entry says who corrected and why, with the old and new values.
        QCOMPARE(m_admin
                     .scalar("select format('%s|%s|%s|%s|%s', login, object_id, record_id, "
                             "old_values ->> 'kol_vo', new_values ->> 'reason') from "
                             "piecework_audit.history where action = 'correct'")
                     .toString(),
                 QString("kontroler|%1|%2|10|%3").arg(correction).arg(original).arg(reason));
        // The timesheet: worker 102 worked nothing that day, 103 both records' hours.
        QCOMPARE(cell(102), 0);
        QCOMPARE(cell(103), 12);
    }

    // Every report, the chart's statements and the timesheet give what they
    // would give had the record been entered right in the first place.
    void everySumIsTheCorrectedOne()
    {
        // Corrects record 500 in the first database and collects every report from it.
        RoleClient inspector(m_logins->connectionString("inspector"));
        const CorrectionOutcome outcome =
            inspector.records.correct(original, version(original), reason, corrected(), false);
        QVERIFY(!outcome.refusal);
        QList<QStringList> afterCorrection;
        for (const Report& report : reports)
            afterCorrection << reportRows(m_admin.connection, report.statement);

        // The same records entered right, with nothing to correct.
        m_admin.reset();
        addRequisition();
        addAccepted(original, 103, 7, 0, 6);
        addAccepted(neighbour, 103, 4, 0, 6);
        for (int i = 0; i < int(std::size(reports)); ++i) {
            const QStringList right = reportRows(m_admin.connection, reports[i].statement);
            // An empty report would match trivially, so each must return rows here.
            QVERIFY2(!right.isEmpty(), reports[i].name);
            QVERIFY2(afterCorrection[i] == right,
                     qPrintable(QString("%1:\n%2\n≠\n%3")
                                    .arg(QString::fromUtf8(reports[i].name),
                                         afterCorrection[i].join('\n'), right.join('\n'))));
        }
        // And in plain figures: 11 pieces at 12,5 for worker 103, 12 hours.
        QCOMPARE(
            m_admin.scalar("select sum((kol_vo - brak) * cena) from accounts_dep.smena").toDouble(),
            137.5);
    }

    // A correction is corrected in its turn; the whole chain is one history,
    // and none of its records is changed or deleted behind it.
    void aCorrectionOfACorrection()
    {
        RoleClient inspector(m_logins->connectionString("inspector"));
        // The first correction's id becomes the record corrected next, with its own version read
        // fresh.
        const int first =
            inspector.records.correct(original, version(original), reason, corrected(), false)
                .correctionId;
        RecordValues again = corrected();
        // The second correction changes only the quantity, from 7 to 8.
        again.quantity = 8;
        const CorrectionOutcome second =
            inspector.records.correct(first, version(first), "ещё раз пересчитали", again, false);
        QVERIFY2(!second.refusal, qPrintable(second.refusal.value_or(QString())));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena_correction"), 2);
        // Worker 103 now has 4 from record 501, 7 from the first correction, -7 from its reversal
        // and 8 from the second, which sums to 12.
        QCOMPARE(m_admin.scalar("select sum(kol_vo) from accounts_dep.smena where w_id = 103")
                     .toDouble(),
                 12.0);
        // Hours follow the same pattern: 6 + 6 - 6 + 6 = 12.
        QCOMPARE(cell(103), 12);

        // Either end shows all five records' entries, the two corrections among them.
        HistoryReader reader(m_admin.connection);
        // The chain has five records: original, its reversal, first correction, that correction's
        // reversal, and second correction. Reading from either end must return the same entries.
        const auto fromOriginal = reader.forRecord(original);
        const auto fromLast = reader.forRecord(second.correctionId);
        QVERIFY(fromOriginal && fromLast);
        QCOMPARE(fromOriginal->size(), fromLast->size());
        QCOMPARE(std::count_if(fromLast->begin(), fromLast->end(),
                               [](const HistoryEntry& e) { return e.action == u"correct"; }),
                 2);
        // Record 501 shares the date and worker 103 but is not part of the chain.
        QVERIFY(std::none_of(fromLast->begin(), fromLast->end(),
                             [](const HistoryEntry& e) { return e.recordId == neighbour; }));

        // The corrected records and the reversals stay; the last correction is not deleted.
        const int reversal = m_admin.count(
            QString("select reversal_id from accounts_dep.smena_correction where original_id = %1")
                .arg(original));
        RoleClient admin(m_logins->connectionString("admin"));
        const QString before = m_admin.recordsSnapshot();
        // Returns the database error text, or an empty string when the statement went through, so
        // a change that succeeds fails the comparison.
        const auto refused = [&](const QString& sql) {
            try {
                admin.exec(sql);
            } catch (const db::DatabaseError& error) {
                return error.message();
            }
            return QString();
        };
        // The corrected original is refused, and the message names its correction.
        QCOMPARE(
            refused(
                QString("update accounts_dep.smena set kol_vo = 1 where id = %1").arg(original)),
            QString("Запись выработки № %1 исправлена (исправление — запись № %2): её не "
                    "изменяют и не удаляют.")
                .arg(original)
                .arg(first));
        QCOMPARE(refused(QString("delete from accounts_dep.smena where id = %1").arg(reversal)),
                 QString("Запись выработки № %1 — сторно исправленной записи № %2: её не изменяют "
                         "и не удаляют.")
                     .arg(reversal)
                     .arg(original));
        QCOMPARE(
            refused(
                QString("delete from accounts_dep.smena where id = %1").arg(second.correctionId)),
            QString("Запись выработки № %1 — исправление записи № %2: её не удаляют, а "
                    "исправляют.")
                .arg(second.correctionId)
                .arg(first));
        // None of the three refused statements left a trace.
        QCOMPARE(m_admin.recordsSnapshot(), before);

        // The corrected original and a reversal are not corrected again.
        QVERIFY(inspector.records.correct(original, version(original), reason, again, false)
                    .refusal.value_or(QString())
                    .startsWith(QString("Запись выработки № %1 уже исправил ").arg(original)));
        QCOMPARE(inspector.records.correct(reversal, version(reversal), reason, again, false)
                     .refusal.value_or(QString()),
                 QString("Запись выработки № %1 — сторно исправленной записи № %2: её не "
                         "исправляют.")
                     .arg(reversal)
                     .arg(original));
        QCOMPARE(m_admin.recordsSnapshot(), before);
    }

    // What the server refuses at the moment it writes, nothing written.
    void refusals_data()
    {
        // Runs after the version is read and before the save, as another user would meanwhile.
        QTest::addColumn<QString>("meanwhile"); // run by the administrator before the save
        QTest::addColumn<QString>("reasonGiven");
        QTest::addColumn<bool>("sameValues");
        QTest::addColumn<QString>("refusal");
        // A reason made only of spaces counts as none.
        QTest::newRow("no reason")
            << ""
            << "   " << false << "Укажите причину исправления: без неё исправление не сохраняется.";
        // With sameValues the test builds record 500's own values: worker 102, 10 pieces, 1
        // reject, requisition 1, item 100.
        QTest::newRow("nothing changed")
            << "" << reason << true << "Исправление не отличается от записи: сохранять нечего.";
        QTest::newRow("not accepted")
            << "update accounts_dep.smena set ok = 'no' where id = 500" << reason << false
            << "Запись выработки № 500 не принята: её изменяют кнопкой «Изменить», а не "
               "исправляют.";
        QTest::newRow("changed since it was read")
            << "update accounts_dep.smena set kol_vo = 9 where id = 500" << reason << false
            << "Запись выработки № 500 изменил другой оператор, пока вы её исправляли: обновите "
               "журнал и исправьте её снова.";
        QTest::newRow("deleted since it was read")
            << "delete from accounts_dep.smena where id = 500" << reason << false
            << "Записи выработки № 500 нет: её удалил другой оператор.";
        QTest::newRow("its month closed")
            << "select piecework_audit.close_month(2024, 3)" << reason << false
            << "Месяц 03.2024 закрыт: запись выработки за него нельзя исправить.";
    }
    void refusals()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, reasonGiven);
        QFETCH(bool, sameValues);
        QFETCH(QString, refusal);
        // The version is read before meanwhile runs, so "changed since it was read" passes a
        // version that is now stale.
        const QString seen = version(original);
        // Rows with no meanwhile statement run nothing.
        if (!meanwhile.isEmpty())
            m_admin.exec(meanwhile);
        RecordValues values = corrected();
        if (sameValues) {
            values = recordOf(102, march4, 10);
            values.rejects = 1;
            values.idDoc = 1;
            values.idDocItem = 100;
        }
        const QString before = m_admin.recordsSnapshot();
        const int entries = m_admin.count("select count(*) from piecework_audit.history");
        RoleClient inspector(m_logins->connectionString("inspector"));
        QCOMPARE(inspector.records.correct(original, seen, reasonGiven, values, false)
                     .refusal.value_or(QString()),
                 refusal);
        QCOMPARE(m_admin.recordsSnapshot(), before);
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.history"), entries);
    }

    // A correction that would move the record into a closed month.
    void intoAClosedMonth()
    {
        // February is closed while the record stays in open March. The correction tries to move it
        // to February 29, 2024.
        m_admin.exec("select piecework_audit.close_month(2024, 2)");
        RecordValues values = corrected();
        values.date = QDate(2024, 2, 29);
        RoleClient inspector(m_logins->connectionString("inspector"));
        QCOMPARE(inspector.records.correct(original, version(original), reason, values, false)
                     .refusal.value_or(QString()),
                 QStringLiteral("Месяц 02.2024 закрыт: исправление в него внести нельзя."));
        // Still only the two records: neither a reversal nor a correction was written.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), 2);
    }

    // Two inspectors correct the same record at once: the second waits for the
    // first and is told the record is corrected already; one correction stands.
    void twoInspectorsAtOnce()
    {
        // Both inspectors pass the same version, as if they had read the record at the same
        // moment.
        const QString seen = version(original);
        RoleClient first(m_logins->connectionString("inspector", "otk1"));
        std::atomic<bool> done{false};
        QString secondRefusal;
        int secondId = -1;
        std::thread second;
        {
            // The first inspector's correction runs inside a transaction left open, so whatever it
            // holds stays held until commit.
            db::Transaction unit(first.data.ADO_DB);
            const CorrectionOutcome mine =
                first.records.correct(original, seen, reason, corrected(), false);
            // Any exception is turned into refusal text so it never leaves the thread. done is set
            // on both paths.
            second = std::thread([&] {
                try {
                    RoleClient other(m_logins->connectionString("inspector", "otk2"));
                    RecordValues theirs = corrected();
                    theirs.quantity = 5;
                    const CorrectionOutcome outcome =
                        other.records.correct(original, seen, "их причина", theirs, false);
                    secondRefusal = outcome.refusal.value_or(QString());
                    secondId = outcome.correctionId;
                } catch (const std::exception&) {
                    secondRefusal = QStringLiteral("исключение");
                }
                done = true;
            });
            // If done is still false after 500 ms, the second correction was blocked behind the
            // first's uncommitted one.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const bool waited = !done.load();
            // Commit lets the second inspector go on and find the record already corrected. join
            // comes before the checks so the thread's writes to secondRefusal and secondId are
            // complete.
            unit.commit();
            second.join();
            QVERIFY(!mine.refusal);
            QVERIFY(waited);
        }
        QVERIFY2(secondRefusal.startsWith(
                     QString("Запись выработки № %1 уже исправил otk1 ").arg(original)),
                 qPrintable(secondRefusal));
        // A refused correction reports id 0.
        QCOMPARE(secondId, 0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena_correction"), 1);
        // 10 - 10 + 7 from record 500's chain plus 4 from 501 gives 11. The second inspector's 5
        // pieces are absent.
        QCOMPARE(m_admin.scalar("select sum(kol_vo) from accounts_dep.smena").toDouble(), 11.0);
    }

    // The materials and the brigade go over to the correction when asked; the
    // lot's remainder stays what it was either way.
    void materialsAndBrigadeCarriedOver_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::newRow("carried") << true;
        QTest::newRow("left with the original") << false;
    }
    void materialsAndBrigadeCarriedOver()
    {
        QFETCH(bool, carry);
        addSteelLot(m_admin);
        // Record 500 gets one material line of 2.5 from lot 30 and a brigade of two people.
        m_admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use, "
                     "id_cons_use) values (500, 20, 2.5, 30)");
        m_admin.exec("insert into accounts_dep.person_temp(id_smena, id_person, hours, ktu) "
                     "values (500, 2, 6, 1.2), (500, 3, 4, 1)");
        // The lot's remainder before the correction, which must be the same afterwards.
        const double rest = m_admin.scalar("select accounts_dep.consignment_rest(30)").toDouble();
        RoleClient inspector(m_logins->connectionString("inspector"));
        const CorrectionOutcome outcome =
            inspector.records.correct(original, version(original), reason, corrected(), carry);
        QVERIFY2(!outcome.refusal, qPrintable(outcome.refusal.value_or(QString())));
        const int reversal = m_admin.count("select reversal_id from accounts_dep.smena_correction");
        QCOMPARE(m_admin.scalar("select accounts_dep.consignment_rest(30)").toDouble(), rest);
        // The original keeps its own material line in both cases.
        QCOMPARE(
            m_admin.count("select count(*) from accounts_dep.smena_gds_use where id_smena = 500"),
            1);
        // Ordered by record id, carried lines read -2.5 for the reversal and 2.5 for the
        // correction. They net to zero, which is why the remainder is unchanged.
        QCOMPARE(m_admin
                     .scalar(QString("select coalesce(string_agg(f_qty_use::text, ',' order by "
                                     "id_smena), '') from accounts_dep.smena_gds_use where "
                                     "id_smena in (%1, %2)")
                                 .arg(reversal)
                                 .arg(outcome.correctionId))
                     .toString(),
                 carry ? QStringLiteral("-2.5,2.5") : QString());
        // Carried brigade lines keep each person's hours and coefficient. Without carrying, the
        // correction has no brigade at all.
        QCOMPARE(m_admin
                     .scalar(QString("select coalesce(string_agg(format('%s:%s:%s', id_person, "
                                     "hours, ktu), ',' order by id), '') from "
                                     "accounts_dep.person_temp where id_smena = %1")
                                 .arg(outcome.correctionId))
                     .toString(),
                 carry ? QStringLiteral("2:6:1.20,3:4:1.00") : QString());
        // The original's two brigade lines stay either way.
        QCOMPARE(
            m_admin.count("select count(*) from accounts_dep.person_temp where id_smena = 500"), 2);
    }

private:
    // Requisition 1, which the records name.
    void addRequisition()
    {
        // Requisition 1 is inserted open, with b_closed false.
        m_admin.exec("insert into mnf_doc.doc(id, s_number, d_date, b_closed) values "
                     "(1, '101/24', '2024-03-01', false)");
    }
    void addAccepted(int id, int worker, double quantity, int rejects, int hours)
    {
        // Every record has the same product and operation, price 12.5, date March 4, acceptance
        // 'ok', requisition 1 and item 100; only id, worker and figures vary.
        m_admin.exec(QString("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, "
                             "brak, data, smena, color, time, vvod, ok, prize, id_doc, "
                             "id_doc_item) values (%1, %2, 1, 1, 12.5, %3, %4, '2024-03-04', 1, "
                             "0, %5, '2024-03-04', 'ok', 0, 1, 100)")
                         .arg(id)
                         .arg(worker)
                         .arg(quantity)
                         .arg(rejects)
                         .arg(hours));
        // Called with the worker, shift 1 and the record's date, after the insert. cell reads
        // h_tabel for that shift and month.
        m_admin.exec(
            QString("select accounts_dep.h_tabel__post_day(%1, 1, '2024-03-04')").arg(worker));
    }
    QString version(int id)
    {
        // The PostgreSQL row version, which changes with every update. correct receives it to tell
        // whether the record changed since it was read.
        return m_admin
            .scalar(QString("select xmin::text from accounts_dep.smena where id = %1").arg(id))
            .toString();
    }
    QString row(int id)
    {
        // The whole row as JSON text, so a change in any column shows up.
        return m_admin
            .scalar(
                QString("select to_jsonb(s)::text from accounts_dep.smena s where id = %1").arg(id))
            .toString();
    }
    int cell(int worker)
    {
        // Sums column d4 for the worker, shift 1 and March 2024. With no matching row, coalesce
        // returns 0.
        return m_admin.count(
            QString("select coalesce(sum(d4), 0) from accounts_dep.h_tabel where w_id = %1 and "
                    "smena = 1 and month = 3 and year = 2024")
                .arg(worker));
    }

    // Used for setup and every check, outside the role under test.
    testdb::Admin m_admin;
    std::unique_ptr<RoleLogins> m_logins;
};

// The tests need no GUI, only an event loop.
QTEST_GUILESS_MAIN(TestCorrections)
#include "tst_Corrections.moc"
