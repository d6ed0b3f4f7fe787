/*
 * Tests MonthClosing on the real server through the app's sys connection. It checks which problems
 * a month lists, that close and open flip isClosed for that month only, and that a refusal reads
 * as the server's own sentence. It also checks that a server without the closed-month schema gives
 * no state at all. Each test starts from the reset fixture and a new MonthClosing; cleanup drops
 * any closed month.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "db/DatabaseError.h"
#include "timesheet/MonthClosing.h"

#include <QScopeGuard>
#include <QtTest>

namespace {

// Inserts one shift record with price and quantity 1. `ok` is the acceptance mark, "ok" or "no",
// and `hours` goes into the time column.
void addRecord(testdb::Admin& admin, int worker, int shift, const QString& date, int hours,
               const char* ok)
{
    admin.exec(QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                              "brak, data, smena, color, time, vvod, ok, prize) values "
                              "(%1, 1, 1, 1, 1, 0, '%2', %3, 0, %4, now(), '%5', 0)")
                   .arg(worker)
                   .arg(date)
                   .arg(shift)
                   .arg(hours)
                   .arg(QString::fromLatin1(ok)));
}

// Returns ErrorGuard's description of whatever `action` throws, or an empty string when it throws
// nothing. catch (...) with current_exception lets exceptions of any type be described.
QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        return ErrorGuard::describe(std::current_exception());
    }
    return {};
}

} // namespace

// Closing and opening a month through the client's store, on the real server.
class TestMonthClosing : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_months = std::make_unique<MonthClosing>(m_app->data.ADO_DB);
    }
    void cleanup()
    {
        m_months.reset();
        m_app.reset();
        m_admin.exec("delete from piecework_audit.closed_month");
    }

    void problemsListUnacceptedRecordsAndDaysOver24Hours()
    {
        // Иванов: 13 + 12 hours on 5 February, both accepted: a day over 24 hours.
        addRecord(m_admin, 101, 1, "2024-02-05", 13, "ok");
        addRecord(m_admin, 101, 2, "2024-02-05", 12, "ok");
        // Петров: one record of shift 3 not accepted; exactly 24 hours is no problem.
        addRecord(m_admin, 102, 3, "2024-02-07", 8, "no");
        addRecord(m_admin, 102, 1, "2024-02-07", 16, "ok");
        // Another month's unaccepted record is not this month's problem.
        addRecord(m_admin, 103, 1, "2024-03-01", 8, "no");

        // The problems come in date order. The day over 24 hours carries shift 0 and the day's
        // summed hours, 13 + 12 = 25. The unaccepted record carries its own shift, hours and
        // record id. Петров's 8 + 16 = 24 on the 7th and the March record add nothing.
        const std::vector<MonthProblem> problems = m_months->problems(2024, 2);
        QCOMPARE(problems.size(), size_t(2));
        QCOMPARE(problems[0].kind, MonthProblem::Kind::Over24Hours);
        QCOMPARE(problems[0].date, QDate(2024, 2, 5));
        QCOMPARE(problems[0].workerName, QStringLiteral("Иванов И.И."));
        QCOMPARE(problems[0].hours, 25);
        QCOMPARE(problems[0].shift, 0);
        QCOMPARE(problems[1].kind, MonthProblem::Kind::Unaccepted);
        QCOMPARE(problems[1].date, QDate(2024, 2, 7));
        QCOMPARE(problems[1].workerName, QStringLiteral("Петров П.П."));
        QCOMPARE(problems[1].shift, 3);
        QCOMPARE(problems[1].hours, 8);
        // count() reads the single id through scalar().toInt().
        QCOMPARE(problems[1].recordId,
                 m_admin.count("select id from accounts_dep.smena where w_id = 102 and smena = 3"));
    }

    void closingAndOpeningChangeTheState()
    {
        // A known state is an engaged optional; false means open.
        QCOMPARE(m_months->isClosed(2024, 2), std::optional<bool>(false));
        m_months->close(2024, 2);
        QCOMPARE(m_months->isClosed(2024, 2), std::optional<bool>(true));
        // Closing February leaves March open.
        QCOMPARE(m_months->isClosed(2024, 3), std::optional<bool>(false));
        m_months->open(2024, 2);
        QCOMPARE(m_months->isClosed(2024, 2), std::optional<bool>(false));
    }

    void refusalsReadAsTheServersPlainMessage_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("message");
        QTest::newRow("closing a closed month") << true << true << "Месяц 02.2024 уже закрыт.";
        QTest::newRow("opening an open month") << false << false << "Месяц 02.2024 не закрыт.";
    }
    // The second action is always refused: the first row closes a closed month, the second opens a
    // month that was never closed.
    void refusalsReadAsTheServersPlainMessage()
    {
        QFETCH(bool, closeFirst);
        QFETCH(bool, closing);
        QFETCH(QString, message);
        if (closeFirst)
            m_months->close(2024, 2);
        const QString shown =
            refusalOf([&] { closing ? m_months->close(2024, 2) : m_months->open(2024, 2); });
        QCOMPARE(shown, message);
    }

    void aServerWithoutClosedMonthsShowsNoState()
    {
        // Hiding the schema stands for a server that has no closed months at all.
        m_admin.exec("alter schema piecework_audit rename to piecework_audit_hidden");
        // The guard renames the schema back even when QCOMPARE fails, since a failed QCOMPARE
        // returns from the function early.
        const auto back = qScopeGuard([this] {
            m_admin.exec("alter schema piecework_audit_hidden rename to piecework_audit");
        });
        // nullopt means the state is unknown, which is not the same as open.
        QCOMPARE(m_months->isClosed(2024, 2), std::nullopt);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MonthClosing> m_months;
};

QTEST_MAIN(TestMonthClosing)
#include "tst_MonthClosing.moc"
