#pragma once

#include "TestApp.h"
#include "app/LoginWindow.h"
#include "journal/JournalWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

// What the journal looked like while it was shown modally.
struct JournalSeen {
    bool shown = false;
    QString caption;
    QString loginName;
    bool add = false, change = false, remove = false, accept = false;
    bool refbooks = false, timesheet = false, reports = false, exit = false;
    bool shifts = false, dayOff = false, refresh = false, date = false, grid = false;
    QString okParameter;
};

struct Session {
    explicit Session(QString server = {}, QString database = {})
        : journal(app.context)
        , login(app.context, journal, std::move(server), std::move(database))
    {
        app.connectAsSys(); // as start-up does with the built-in connection
    }

    // Presses "Вход" with the given texts and closes the journal once it shows.
    JournalSeen logIn(const QString& name, const QString& password)
    {
        JournalSeen seen;
        QTimer::singleShot(0, &journal, [&] {
            seen.shown = journal.isVisible();
            seen.caption = journal.windowTitle();
            seen.loginName = journal.LoginName;
            seen.add = journal.Button1->isEnabled();
            seen.change = journal.Button2->isEnabled();
            seen.remove = journal.Button3->isEnabled();
            seen.accept = journal.Button5->isEnabled();
            seen.refbooks = journal.MenuRefbooks->menuAction()->isEnabled();
            seen.timesheet = journal.ActionTimesheet->isEnabled();
            seen.reports = journal.MenuReports->menuAction()->isEnabled();
            seen.exit = journal.Button4->isEnabled() && journal.ActionExit->isEnabled();
            seen.shifts = journal.RadioButton1->isEnabled() && journal.RadioButton4->isEnabled();
            seen.dayOff = journal.CBox1->isEnabled();
            seen.refresh = journal.Button8->isEnabled();
            seen.date = journal.DateT->isEnabled();
            seen.grid = journal.DBGrid2->isEnabled();
            seen.okParameter = app.data.Smena4.param("ok").toString();
            journal.Button4->click();
        });
        login.show();
        login.Edit1->setText(name);
        login.Edit2->setText(password);
        login.Button1->click();
        return seen;
    }

    TestApp app;
    JournalWindow journal;
    LoginWindow login;
};

// The journal's controls in the order the role tables list them: add, change,
// remove, accept, refbooks, timesheet, reports, shifts, day off, refresh,
// date, grid.
inline QList<bool> journalControls(const JournalSeen& seen)
{
    return {seen.add,     seen.change, seen.remove, seen.accept,  seen.refbooks, seen.timesheet,
            seen.reports, seen.shifts, seen.dayOff, seen.refresh, seen.date,     seen.grid};
}
