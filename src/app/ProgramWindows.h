#pragma once

#include "LoginWindow.h"
#include "VersionCheck.h"
#include "editor/RecordEditor.h"
#include "journal/JournalWindow.h"
#include "refbooks/RefbookWindows.h"
#include "reports/ReportWindow.h"
#include "timesheet_window/TimesheetWindow.h"

struct AppContext;

// Every window of a run, created once at start (the journal first, the login
// window the only one shown) and wired together: menus, the version check and
// its timers.
class ProgramWindows {
public:
    ProgramWindows(AppContext& context, const QString& serverArgument,
                   const QString& databaseArgument);

    JournalWindow journal;
    LoginWindow login;
    RefbookWindows refbooks;
    RecordEditor editor; // TForm11
    TimesheetWindow timesheet; // TForm19
    ReportWindow reports;      // TForm18
    VersionCheck versionCheck;

private:
    void wireMenus(AppContext& context);
};
