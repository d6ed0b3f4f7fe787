#include "StartupConnection.h"

#include "SettingsDialog.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "db/ConnectionString.h"

namespace {
// True when the operator saved the settings, which then serve the next attempt.
bool settingsSaved(AppContext& context, const QString& serverArgument,
                   const QString& databaseArgument)
{
    SettingsDialog settings(context, serverArgument, databaseArgument);
    settings.prepare();
    return settings.exec() == QDialog::Accepted;
}
} // namespace

bool openStartupConnection(AppContext& context, const QString& serverArgument,
                           const QString& databaseArgument)
{
    // A new workplace has never been told its server: it is asked for before
    // any attempt, rather than after one on a server that is not the site's.
    if (context.config.firstStart && !settingsSaved(context, serverArgument, databaseArgument))
        return false;
    db::Connection& connection = context.data.ADO_DB;
    for (;;) {
        try {
            connection.setConnectionString(db::buildConnectionString(db::startupConnection(
                context.config.connection, serverArgument, databaseArgument)));
            connection.open();
            return true;
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            const QString text = ErrorGuard::describe(error);
            const QString detail = ErrorGuard::technicalDetail(error);
            context.guard.record(detail.isEmpty() ? text : text + u'\n' + detail);
            // A site that changed its server or the built-in password reaches
            // the settings here, before any window could offer them.
            if (!context.messages.askQuestion(
                    text + QStringLiteral("\n\nИзменить настройки подключения?"),
                    QStringLiteral("Ошибка")))
                return false;
        }
        if (!settingsSaved(context, serverArgument, databaseArgument))
            return false;
    }
}
