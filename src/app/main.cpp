#include "LoginWindow.h"
#include "VersionCheck.h"
#include "core/AppConfig.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "core/ProgramLifetime.h"
#include "db/ConnectionString.h"
#include "journal/JournalWindow.h"
#include "refbooks/RefbookWindows.h"
#include "reports/XlsxSpreadsheet.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("piecework"));
    const QStringList arguments = QApplication::arguments();
    const QString serverArgument = arguments.value(1);
    const QString databaseArgument = arguments.value(2);

    WidgetMessageService messages;
    SystemClock clock;
    ApplicationLifetime lifetime;
    DataModule data(messages);
    AppContext context{data, messages, clock, lifetime, AppConfig::load(), programBuildStamp()};
    XlsxSpreadsheet spreadsheet(messages);
    context.spreadsheet = &spreadsheet;

    // Without its connection the program cannot even check its version: it ends here.
    const bool connected = context.guard.run([&] {
        data.ADO_DB.setConnectionString(
            db::buildConnectionString(db::builtInConnection(context.config.defaultServer)));
        data.ADO_DB.open();
    });
    if (!connected)
        return 1;

    JournalWindow journal(context);
    LoginWindow login(context, journal, serverArgument, databaseArgument);
    RefbookWindows refbooks(context);
    QObject::connect(journal.ActionOperationTypes, &QAction::triggered, &journal, [&] {
        context.guard.run([&] {
            refbooks.types.prepareManagement();
            journal.showModalChild(refbooks.types);
        });
    });
    QObject::connect(journal.ActionPrices, &QAction::triggered, &journal, [&] {
        context.guard.run([&] {
            refbooks.operations.prepareManagement();
            journal.showModalChild(refbooks.operations);
        });
    });
    VersionCheck versionCheck(context, [&login] { login.Timer1->start(); });
    login.setActivationCheck([&versionCheck] { versionCheck.CheckProgramVersion(); });
    journal.setTimerHandler([&versionCheck] { versionCheck.CheckProgramVersion(); });
    login.show();
    if (lifetime.isTerminated())
        return lifetime.exitCode();
    const int result = QApplication::exec();
    return lifetime.isTerminated() ? lifetime.exitCode() : result;
}
