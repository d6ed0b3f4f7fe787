/*
 * Runs the program. A request answered from the command line alone prints its text and exits with
 * 0 before any application object exists. Without a display, it prints a notice and exits with 1.
 * Otherwise it builds the shared services and the AppContext that every window receives, routes
 * uncaught errors through the context's guard into the error log, opens the startup connection,
 * shows the login window and runs the event loop. The lifetime object can end the run early, and
 * its exit code then replaces the event loop's result.
 */
#include "DisplayCheck.h"
#include "EarlyRequest.h"
#include "ProgramWindows.h"
#include "StartupConnection.h"
#include "core/AppConfig.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/ErrorLog.h"
#include "core/Platform.h"
#include "spreadsheet/XlsxSpreadsheet.h"
#include "ui/ApplicationLifetime.h"
#include "ui/GuardedApplication.h"
#include "ui/RussianTexts.h"
#include "ui/WidgetMessageService.h"
#include "version/ProgramVersion.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    // Answered before the application starts, so that no display is needed.
    if (const EarlyRequest request = earlyRequest(argc, argv); request != EarlyRequest::None) {
        // The version text and the build stamp are both passed in, so the request's text comes out
        // without an application or a connection.
        const QString text = earlyRequestText(request, QString::fromLatin1(programVersion),
                                              programBuildStamp().text());
        printText(stdout, text);
        return 0;
    }
    // This check runs before GuardedApplication is constructed, so a missing display gives a
    // printed message and exit code 1 instead of a failed GUI start.
    if (!graphicalDisplayFound(argc, argv)) {
        printText(stderr, noDisplayText());
        return 1;
    }

    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("piecework"));
    installRussianTexts(app);
    const QStringList arguments = QApplication::arguments();
    // value() returns an empty string for a missing argument, so with no arguments both the server
    // and the database are empty.
    const QString serverArgument = arguments.value(1);
    const QString databaseArgument = arguments.value(2);

    WidgetMessageService messages;
    SystemClock clock;
    ApplicationLifetime lifetime;
    DataModule data(messages);
    AppContext context{data, messages, clock, lifetime, AppConfig::load(), programBuildStamp()};
    XlsxSpreadsheet spreadsheet(messages);
    context.spreadsheet = &spreadsheet;
    ErrorLog log(ErrorLog::defaultPath());
    // The guard is attached to the application only after the log and the window namer are set, so
    // the first error it catches already has both.
    context.guard.setLog(&log);
    context.guard.setWindowNamer(&GuardedApplication::activeWindowName);
    app.setErrorGuard(&context.guard);

    // Without its connection the program cannot even check its version: unless the
    // operator corrects the connection settings, it ends here.
    if (!openStartupConnection(context, serverArgument, databaseArgument))
        return 1;

    ProgramWindows windows(context, serverArgument, databaseArgument);
    windows.login.show();
    // Showing the login window can end the run at once, and then the event loop never starts.
    if (lifetime.isTerminated())
        return lifetime.exitCode();
    const int result = QApplication::exec();
    return lifetime.isTerminated() ? lifetime.exitCode() : result;
}
