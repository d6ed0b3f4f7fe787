/*
 * Builds every program window once from one shared context and wires them together. The login
 * window's activation and the journal's timer both run the version check, and the version check's
 * exit callback starts the login window's Timer1. The journal's menu actions open the reference
 * books, the timesheet and the period reports as modal children, each run inside the context's
 * error guard. The timesheet and reports can send the journal back to a date, and the journal's
 * record commands are handed to the editor.
 */
#include "ProgramWindows.h"

#include "core/AppContext.h"

#include <QAction>
#include <QDateEdit>
#include <QTimer>

namespace {
// Who closes and opens months: the administrator's access (the only one that
// both edits and accepts) and the economist's (reports without the journal).
bool managesMonths(const RoleAccess& access)
{
    const bool administrator = access.editRecords && access.accept;
    const bool economist = access.reportsMenu && !access.browseJournal;
    return administrator || economist;
}
} // namespace

// Members are built in their header order, so journal exists before login and editor take a
// reference to it, and refbooks exists before editor takes its workers and operations. The
// versionCheck lambda captures this and reaches login only when it is called, after construction.
ProgramWindows::ProgramWindows(AppContext& context, const QString& serverArgument,
                               const QString& databaseArgument)
    : journal(context)
    , login(context, journal, serverArgument, databaseArgument)
    , refbooks(context)
    , editor(context, journal, refbooks.workers, refbooks.operations)
    , timesheet(context)
    , reports(context)
    , versionCheck(context, [this] { login.Timer1->start(); })
{
    // Both triggers call the same check; VersionCheck itself skips a call made while one is still
    // running.
    login.setActivationCheck([this] { versionCheck.CheckProgramVersion(); });
    journal.setTimerHandler([this] { versionCheck.CheckProgramVersion(); });
    wireMenus(context);
    // The openers are given in the order add, change, view, copy, correct.
    journal.setRecordOpeners({[this] { editor.openAdd(); }, [this] { editor.openChange(); },
                              [this] { editor.openView(); }, [this] { editor.openCopy(); },
                              [this] { editor.openCorrect(); }});
}

void ProgramWindows::wireMenus(AppContext& context)
{
    QObject::connect(journal.ActionOperationTypes, &QAction::triggered, &journal, [this, &context] {
        context.guard.run([this] {
            refbooks.types.prepareManagement();
            journal.showModalChild(refbooks.types);
        });
    });
    QObject::connect(journal.ActionPrices, &QAction::triggered, &journal, [this, &context] {
        context.guard.run([this] {
            refbooks.operations.prepareManagement();
            journal.showModalChild(refbooks.operations);
        });
    });
    QObject::connect(journal.ActionTimesheet, &QAction::triggered, &journal, [this, &context] {
        context.guard.run([this] {
            // Month management is worked out again at each opening from the journal's current role
            // access, so a different operator gets their own answer.
            timesheet.setMonthManager(managesMonths(journal.roleAccess()));
            // The timesheet is prepared for the date the journal currently shows.
            timesheet.prepare(journal.journalDate());
            journal.showModalChild(timesheet);
        });
    });
    // A line of a month's problems: the journal lists its date when it comes back.
    QObject::connect(&timesheet, &TimesheetWindow::journalDateRequested, &journal,
                     [this](const QDate& date) { journal.returnToDate(date); });
    QObject::connect(&reports, &ReportWindow::journalDateRequested, &journal,
                     [this](const QDate& date) { journal.returnToDate(date); });
    QObject::connect(journal.ActionPeriodReports, &QAction::triggered, &journal, [this, &context] {
        context.guard.run([this] {
            reports.setMonthManager(managesMonths(journal.roleAccess()));
            // Unlike the timesheet, the reports are prepared without a date from the journal.
            reports.prepare();
            journal.showModalChild(reports);
        });
    });
}
