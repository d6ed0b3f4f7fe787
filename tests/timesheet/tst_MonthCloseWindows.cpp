/*
 * Drives the month-close box through the program's windows against the live database, on February
 * 2024 data made in init. The administrator closes and reopens the month from the hour timesheet,
 * the economist closes it from the report window, operators see neither control, and a problem
 * line moves the journal to its date. Each test queues its checks and clicks on a zero-delay timer
 * and then opens the window with a journal action, so they run inside the window's event loop once
 * it is up. Replies to questions come from m_app->messages.answers, and the questions and errors
 * it records are compared after the window returns.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "app/ProgramWindows.h"
#include "core/Roles.h"
#include "monthclose/MonthCloseBox.h"
#include "monthclose/MonthProblemsDialog.h"
#include "timesheet_window/TimesheetWindow.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Joins each row's cell texts with " | ", so a whole problem grid compares as one string list.
// Every cell is expected to hold an item.
QStringList gridLines(const QTableWidget& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.item(row, column)->text();
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

// The two lines init's data yields, in date order. Иванов's 13 + 12 = 25 hours on the 5th are
// summed over both shifts, hence "Все смены". Петров's 8-hour record of shift 3 on the 7th is not
// accepted.
const QStringList februaryProblems{
    "05.02.2024 | Иванов И.И. | Все смены | 25 | Больше 24 часов за день",
    "07.02.2024 | Петров П.П. | Смена №3 | 8 | Запись не принята",
};

} // namespace

// Closing and opening a month through the windows of a run: the administrator
// in the hour timesheet, the economist in the report window; a line of the
// month's problems opens the journal at its date.
class TestMonthCloseWindows : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the common fixture plus three shift records; the window set is built
    // over a freshly logged-in app.
    void init()
    {
        m_admin.reset();
        m_admin.exec("delete from accounts_dep.ver");
        // February 2024: Иванов 13 + 12 accepted hours on the 5th, Петров's
        // record of shift 3 on the 7th not accepted.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize) values "
                     "(101, 1, 1, 12.5, 10, 0, '2024-02-05', 1, 0, 13, now(), 'ok', 0),"
                     "(101, 1, 1, 12.5, 10, 0, '2024-02-05', 2, 0, 12, now(), 'ok', 0),"
                     "(102, 1, 1, 12.5, 10, 0, '2024-02-07', 3, 0, 8, now(), 'no', 0)");
        m_app = std::make_unique<TestApp>();
        m_app->logIn();
        m_windows = std::make_unique<ProgramWindows>(m_app->context, QString(), QString());
    }
    // The windows go before the app whose context they were built from.
    void cleanup()
    {
        m_windows.reset();
        m_app.reset();
        m_admin.exec("delete from piecework_audit.closed_month");
    }

    void administratorClosesAndOpensInTheTimesheet()
    {
        TimesheetWindow& timesheet = m_windows->timesheet;
        MonthCloseBox& box = *timesheet.MonthClose;
        QStringList problems;
        // The close flow hands its problems dialog to this callback, which records the grid and
        // closes it so the flow can continue.
        box.flow().setShowProblems([&](MonthProblemsDialog& dialog) {
            problems = gridLines(*dialog.GridProblems);
            dialog.ButtonClose->click();
        });
        // Each flag starts at the value its check rejects, so a timer that never fired fails the
        // test instead of passing it.
        bool closeOffered = false;
        bool openOffered = true;
        bool markedBefore = true;
        bool markedAfterClose = false;
        bool openAfterClose = false;
        bool markedAfterOpen = true;
        QTimer::singleShot(0, &timesheet, [&] {
            closeOffered = box.ButtonCloseMonth->isVisible() && box.ButtonCloseMonth->isEnabled();
            openOffered = box.ButtonOpenMonth->isEnabled();
            markedBefore = box.LabelMonthState->isVisible();
            // One reply is set right before each click: the close question takes the first, the
            // open question the second.
            m_app->messages.answers = {true};
            box.ButtonCloseMonth->click();
            markedAfterClose = box.LabelMonthState->isVisible();
            openAfterClose = box.ButtonOpenMonth->isEnabled() && !box.ButtonCloseMonth->isEnabled();
            m_app->messages.answers = {true};
            box.ButtonOpenMonth->click();
            markedAfterOpen = box.LabelMonthState->isVisible();
            // Clicking Button4 is what is expected to end the timesheet here, so that the trigger
            // below returns and the checks run.
            timesheet.Button4->click();
        });
        // A journal date of 10 February makes the timesheet work on month 02.2024, the month both
        // questions name.
        showJournalDate(QDate(2024, 2, 10));
        m_windows->journal.ActionTimesheet->trigger();

        QVERIFY(closeOffered);
        QVERIFY(!openOffered);
        QVERIFY(!markedBefore);
        QCOMPARE(problems, februaryProblems);
        QVERIFY(markedAfterClose);
        QVERIFY(openAfterClose);
        QVERIFY(!markedAfterOpen);
        // Only two questions may come up, one for closing and one for opening. The problems dialog
        // is not counted among them.
        QCOMPARE(m_app->messages.questions.size(), 2);
        QCOMPARE(m_app->messages.questions[0].text,
                 QStringLiteral("Закрыть месяц 02.2024?\nЗамечаний: 2 (не принято записей: 1, "
                                "дней больше 24 часов: 1)."));
        QCOMPARE(
            m_app->messages.questions[1].text,
            QStringLiteral("Открыть месяц 02.2024? Записи за него снова можно будет изменять."));
        // The server counted what was wrong itself, and recorded both actions.
        QCOMPARE(m_admin
                     .scalar("select new_values->>'unaccepted' || '/' || "
                             "(new_values->>'over_24h_days') from piecework_audit.history "
                             "where action = 'close_month' order by id desc limit 1")
                     .toString(),
                 QStringLiteral("1/1"));
        // No closed month is left after the reopen.
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month"), 0);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    // A "no" to the close question ends the flow: one question asked and no closed_month row
    // written.
    void declinedQuestionLeavesTheMonthOpen()
    {
        TimesheetWindow& timesheet = m_windows->timesheet;
        MonthCloseBox& box = *timesheet.MonthClose;
        box.flow().setShowProblems(
            [](MonthProblemsDialog& dialog) { dialog.ButtonClose->click(); });
        QTimer::singleShot(0, &timesheet, [&] {
            m_app->messages.answers = {false};
            box.ButtonCloseMonth->click();
            timesheet.Button4->click();
        });
        showJournalDate(QDate(2024, 2, 10));
        m_windows->journal.ActionTimesheet->trigger();
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month"), 0);
    }

    void problemLineOpensTheJournalAtItsDate()
    {
        TimesheetWindow& timesheet = m_windows->timesheet;
        MonthCloseBox& box = *timesheet.MonthClose;
        // showLine(1) picks the second problem line, Петров's unaccepted record on the 7th.
        box.flow().setShowProblems([](MonthProblemsDialog& dialog) { dialog.showLine(1); });
        bool closedItself = false;
        QTimer::singleShot(0, &timesheet, [&] {
            box.ButtonCloseMonth->click();
            // The timesheet is expected to close by itself once a line is shown; reject() only
            // keeps a failed case from leaving the test waiting.
            closedItself = !timesheet.isVisible();
            if (timesheet.isVisible())
                timesheet.reject();
        });
        showJournalDate(QDate(2024, 2, 10));
        m_windows->journal.ActionTimesheet->trigger();

        QVERIFY(closedItself);
        QVERIFY(m_app->messages.questions.isEmpty()); // nothing asked, nothing closed
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month"), 0);
        // Both the date editor and the journal's own date move to the line's date, and the shift-3
        // grid loads that day's single record.
        QCOMPARE(m_windows->journal.DateT->date(), QDate(2024, 2, 7));
        QCOMPARE(m_windows->journal.journalDate(), QDate(2024, 2, 7));
        QCOMPARE(m_app->data.Smena3.rowCount(), 1);
        // Only once: the next return goes back to today.
        m_windows->journal.FormActivate();
        QCOMPARE(m_windows->journal.DateT->date(), m_app->clock.today());
    }

    // Switching the role to "econom" before opening the report window makes it show the month
    // group with the close controls.
    void economistClosesFromTheReportWindow()
    {
        m_windows->journal.applyRole(accessFor(QStringLiteral("econom"), {}));
        ReportWindow& reports = m_windows->reports;
        MonthCloseBox& box = *reports.MonthClose;
        box.flow().setShowProblems(
            [](MonthProblemsDialog& dialog) { dialog.ButtonClose->click(); });
        QString title;
        bool shown = false;
        bool marked = false;
        QTimer::singleShot(0, &reports, [&] {
            shown = reports.GroupMonth->isVisible();
            title = reports.GroupMonth->title();
            m_app->messages.answers = {true};
            box.ButtonCloseMonth->click();
            marked = box.LabelMonthState->isVisible();
            reports.Button5->click();
        });
        // The report window is opened from the journal; Button5 is expected to end it inside the
        // timer.
        m_windows->journal.ActionPeriodReports->trigger();

        QVERIFY(shown);
        QCOMPARE(title, QStringLiteral("Месяц 02.2024")); // the previous month, preset
        QVERIFY(marked);
        QCOMPARE(box.LabelMonthState->text(), QStringLiteral("Месяц 02.2024 закрыт"));
        QCOMPARE(m_admin.count("select count(*) from piecework_audit.closed_month "
                               "where year = 2024 and month = 2"),
                 1);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    // With the role "ivanov", neither window offers month actions. Each window is opened and ended
    // in turn, and both flags start true so a silent timer fails.
    void operatorsSeeNoMonthActions()
    {
        m_windows->journal.applyRole(accessFor(QStringLiteral("ivanov"), {}));
        bool timesheetOffers = true;
        QTimer::singleShot(0, &m_windows->timesheet, [&] {
            timesheetOffers = m_windows->timesheet.MonthClose->ButtonCloseMonth->isVisible();
            m_windows->timesheet.Button4->click();
        });
        m_windows->journal.ActionTimesheet->trigger();
        bool reportsOffer = true;
        QTimer::singleShot(0, &m_windows->reports, [&] {
            reportsOffer = m_windows->reports.GroupMonth->isVisible();
            m_windows->reports.Button5->click();
        });
        m_windows->journal.ActionPeriodReports->trigger();
        QVERIFY(!timesheetOffers);
        QVERIFY(!reportsOffer);
    }

    // Closing is refused because the month got closed between the question and the write. The
    // error display shows the server's sentence unchanged, and the box then marks the month as
    // closed.
    void refusalReachesTheErrorDisplayAsTheServersSentence()
    {
        TimesheetWindow& timesheet = m_windows->timesheet;
        MonthCloseBox& box = *timesheet.MonthClose;
        box.flow().setShowProblems(
            [](MonthProblemsDialog& dialog) { dialog.ButtonClose->click(); });
        bool markedAfterRefusal = false;
        QTimer::singleShot(0, &timesheet, [&] {
            // Another client closes it while the question is open.
            m_app->messages.onAsk = [this] {
                m_admin.exec("select piecework_audit.close_month(2024, 2)");
            };
            m_app->messages.answers = {true};
            box.ButtonCloseMonth->click();
            markedAfterRefusal = box.LabelMonthState->isVisible();
            timesheet.Button4->click();
        });
        showJournalDate(QDate(2024, 2, 10));
        m_windows->journal.ActionTimesheet->trigger();
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("Месяц 02.2024 уже закрыт."));
        QVERIFY(markedAfterRefusal);
    }

    // Once the month is closed on the server, a rebuild of its hour timesheet is refused and the
    // stale h_tabel row stays as it was.
    void rebuildOfAClosedMonthIsRefused()
    {
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d5) values "
                     "(101, 1, 2, 2024, 7)"); // stale: the records say 13
        m_admin.exec("select piecework_audit.close_month(2024, 2)");
        TimesheetWindow& timesheet = m_windows->timesheet;
        // prepare() loads the window without showing it. isVisibleTo(&timesheet) therefore checks
        // that the label would be visible inside the window, since isVisible() would be false for
        // any child of a hidden window.
        timesheet.prepare(QDate(2024, 2, 10));
        QVERIFY(timesheet.MonthClose->LabelMonthState->isVisibleTo(&timesheet));
        // Button1 starts the rebuild; only the refusal error may follow.
        timesheet.Button1->click();
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Месяц 02.2024 закрыт: табель по времени за него не изменяется."));
        QCOMPARE(m_admin
                     .scalar("select string_agg(w_id || '/' || smena || '/' || d5, ',') "
                             "from accounts_dep.h_tabel where year = 2024 and month = 2")
                     .toString(),
                 QStringLiteral("101/1/7"));
        QCOMPARE(m_app->data.H_Tabel_1.rowCount(), 1); // the month shown as it stays
    }

private:
    // Setting the date alone is not enough here: DateTCloseUp is called as well, so that the
    // journal acts on the new date.
    void showJournalDate(const QDate& date)
    {
        m_windows->journal.DateT->setDate(date);
        m_windows->journal.DateTCloseUp();
    }

    // Built once with the test object and kept across tests, while the app and the windows are
    // rebuilt in each init.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ProgramWindows> m_windows;
};

QTEST_MAIN(TestMonthCloseWindows)
#include "tst_MonthCloseWindows.moc"
