/*
 * Drives the program's windows, wired together over a freshly reset test database. init resets the
 * data, empties the version table, logs a TestApp in and builds ProgramWindows over its context;
 * cleanup destroys the windows before the app. Each menu case first arms a zero-delay timer on the
 * target window and then triggers the menu. The timer fires while the window is shown, records
 * what it sees and closes the window, which lets the trigger return so the test can compare the
 * results.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "app/ProgramWindows.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// The windows of a run wired together: the journal's menus open the reference
// books in management mode and the journal comes back to today afterwards.
class TestProgramWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        // Emptied so that versionCheckRunsWhenTheLoginWindowShows sees only the row the check
        // writes.
        m_admin.exec("delete from accounts_dep.ver");
        m_app = std::make_unique<TestApp>();
        m_app->logIn();
        m_windows = std::make_unique<ProgramWindows>(m_app->context, QString(), QString());
    }
    void cleanup()
    {
        // The windows go first because they were built over the app's context.
        m_windows.reset();
        m_app.reset();
    }

    void operationTypesMenuOpensTheTypesForManagement()
    {
        auto& types = m_windows->refbooks.types;
        bool shown = false;
        int rows = -1;
        QString change;
        // The lambda only runs once an event loop turns, which happens while the trigger below is
        // still inside the window it opened.
        QTimer::singleShot(0, &types, [&] {
            shown = types.isVisible();
            rows = types.DBGrid1->model()->rowCount();
            change = types.Button2->text();
            types.Button4->click();
        });
        // A date away from today, so the final check proves the journal returned to today.
        m_windows->journal.DateT->setDate(QDate(2020, 1, 1));
        m_windows->journal.ActionOperationTypes->trigger();
        QVERIFY(shown);
        QCOMPARE(types.Mode, ListMode::Management);
        QCOMPARE(rows, 2);
        QCOMPARE(change, QStringLiteral("Изменить"));
        QVERIFY(!m_app->data.Vid_oper.isOpen());                          // closed with the window
        QCOMPARE(m_windows->journal.DateT->date(), m_app->clock.today()); // back to today
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void pricesMenuOpensTheOperationsForManagement()
    {
        auto& operations = m_windows->refbooks.operations;
        bool shown = false;
        int rows = -1;
        QTimer::singleShot(0, &operations, [&] {
            shown = operations.isVisible();
            rows = operations.DBGrid1->model()->rowCount();
            operations.reject();
        });
        m_windows->journal.ActionPrices->trigger();
        QVERIFY(shown);
        QCOMPARE(operations.Mode, ListMode::Management);
        QCOMPARE(rows, 2);
        QVERIFY(!m_app->data.Oper.isOpen());
    }

    void copyButtonOpensTheEditorOnTheJournalsRecord()
    {
        // A record for worker 102, whose name the editor is expected to show in its first field.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize) values "
                     "(102, 1, 1, 12.5, 10, 0, '2024-03-04', 1, 0, 7, now(), 'no', 0)");
        RecordEditor& editor = m_windows->editor;
        // Loads the journal, so the copy button has a current record to copy.
        m_windows->journal.FormActivate();
        bool shown = false;
        QString worker;
        QTimer::singleShot(0, &editor, [&] {
            shown = editor.isVisible();
            worker = editor.Edit1->text();
            editor.reject();
        });
        m_windows->journal.ButtonCopy->click();
        QVERIFY(shown);
        QCOMPARE(editor.Mode, EditorMode::Add);
        QCOMPARE(worker, QStringLiteral("Петров П.П."));
    }

    void timesheetMenuOpensTheJournalsMonth()
    {
        auto& timesheet = m_windows->timesheet;
        bool shown = false;
        QString month;
        QString year;
        QTimer::singleShot(0, &timesheet, [&] {
            shown = timesheet.isVisible();
            month = timesheet.ComboBox1->currentText();
            year = timesheet.ComboBox2->currentText();
            timesheet.Button4->click();
        });
        m_windows->journal.DateT->setDate(QDate(2023, 11, 7));
        // Applies the picked date as a close-up would, so the timesheet opens on November 2023.
        m_windows->journal.DateTCloseUp();
        m_windows->journal.ActionTimesheet->trigger();
        QVERIFY(shown);
        QCOMPARE(month, QStringLiteral("Ноябрь"));
        QCOMPARE(year, QStringLiteral("2023"));
        QVERIFY(!m_app->data.H_Tabel_1.isOpen()); // closed with the window
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void periodReportsMenuOpensThePreviousMonth()
    {
        auto& reports = m_windows->reports;
        bool shown = false;
        QDate start;
        QDate end;
        QTimer::singleShot(0, &reports, [&] {
            shown = reports.isVisible();
            start = reports.DTPicker1->date();
            end = reports.DTPicker2->date();
            reports.Button5->click();
        });
        m_windows->journal.ActionPeriodReports->trigger();
        QVERIFY(shown);
        // The expected bounds follow the app's test clock: the previous month, from its first day
        // to the first day of the current month.
        QCOMPARE(start, QDate(2024, 2, 1));
        QCOMPARE(end, QDate(2024, 3, 1));
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void versionCheckRunsWhenTheLoginWindowShows()
    {
        m_windows->login.show();
        // Showing the login window runs the version check, which writes the date of the build
        // stamp into ver.
        QCOMPARE(m_admin.count("select d from accounts_dep.ver"), m_app->context.stamp.date);
        QVERIFY(m_windows->login.windowTitle().startsWith("Авторизация (build: "));
        m_windows->login.hide();
    }

private:
    // Created with the test object, before any init runs.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ProgramWindows> m_windows;
};

QTEST_MAIN(TestProgramWindows)
#include "tst_ProgramWindows.moc"
