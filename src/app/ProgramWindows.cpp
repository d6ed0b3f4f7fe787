#include "ProgramWindows.h"

#include "core/AppContext.h"

#include <QAction>
#include <QDateEdit>
#include <QTimer>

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
    login.setActivationCheck([this] { versionCheck.CheckProgramVersion(); });
    journal.setTimerHandler([this] { versionCheck.CheckProgramVersion(); });
    wireMenus(context);
    journal.setRecordOpeners({[this] { editor.openAdd(); }, [this] { editor.openChange(); },
                              [this] { editor.openView(); }, [this] { editor.openCopy(); }});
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
            timesheet.prepare(journal.journalDate());
            journal.showModalChild(timesheet);
        });
    });
    QObject::connect(journal.ActionPeriodReports, &QAction::triggered, &journal, [this, &context] {
        context.guard.run([this] {
            reports.prepare();
            journal.showModalChild(reports);
        });
    });
}
