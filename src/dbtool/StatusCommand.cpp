/*
 * Reports the server, the database, its schema version and the missing steps, and chooses an exit
 * code for each case. It first connects to the target database. If that fails, a connection to the
 * maintenance database tells a missing database (NotInstalled) apart from other failures, and for
 * those the original error is rethrown. With a session open, it checks the version table, compares
 * recorded steps with the shipped ones, and reports a foreign state before listing missing steps.
 */
#include "Commands.h"

#include "DatabaseFacts.h"
#include "PgSession.h"
#include "Plan.h"
#include "ToolError.h"
#include "VersionText.h"

#include <optional>

namespace commands {

namespace {

// Names come out in the order of the step files, not the order of numbers.
QString stepNames(const QList<Step>& steps, const QList<int>& numbers)
{
    QStringList names;
    for (const Step& step : steps)
        if (numbers.contains(step.number))
            names.append(QStringLiteral("%1 %2").arg(step.number).arg(step.name));
    return names.join(QStringLiteral(", "));
}

// The server's description when it answers but holds no such database.
std::optional<QString> serverWithoutDatabase(const ToolOptions& options)
{
    // Any ToolError here, including failure to reach the maintenance database, becomes nullopt, so
    // status rethrows the error from its own first connection.
    try {
        PgSession maintenance(options.connection, plan::maintenanceDatabase());
        if (database_facts::databaseExists(maintenance, options.connection.database))
            return std::nullopt;
        return maintenance.serverDescription();
    } catch (const ToolError&) {
        return std::nullopt;
    }
}

} // namespace

ExitCode status(const ToolOptions& options, Console& console)
{
    const SqlFiles files = sql_files::load(options.sqlFolder);
    const QString& database = options.connection.database;
    std::optional<PgSession> session;
    try {
        session.emplace(options.connection, database);
    } catch (const ToolError&) {
        const std::optional<QString> server = serverWithoutDatabase(options);
        // The bare throw rethrows the ToolError caught from emplace, not anything from
        // serverWithoutDatabase.
        if (!server)
            throw;
        console.out << QStringLiteral("Сервер: %1").arg(*server) << Qt::endl;
        console.out << QStringLiteral("База: %1 — на сервере её нет").arg(database) << Qt::endl;
        return ExitCode::NotInstalled;
    }
    console.out << QStringLiteral("Сервер: %1").arg(session->serverDescription()) << Qt::endl;
    console.out << QStringLiteral("База: %1").arg(database) << Qt::endl;
    console.out
        << QStringLiteral("Шаги программы: 1–%1 (%2)").arg(files.latestStep()).arg(files.folder)
        << Qt::endl;
    const VersionTable table = database_facts::versionTable(*session);
    if (table != VersionTable::Ours) {
        console.out << QStringLiteral("Версия схемы: нет") << Qt::endl;
        console.err << version_text::notInstalled(database, table) << Qt::endl;
        return ExitCode::NotInstalled;
    }
    const VersionState state =
        version_state::compare(files.steps, database_facts::appliedSteps(*session));
    console.out << QStringLiteral("Версия схемы: %1").arg(state.version) << Qt::endl;
    // The foreign check comes before the missing check, so a gap below the recorded version
    // reports NewerDatabase even when steps are also missing.
    if (state.foreign()) {
        console.out << QStringLiteral("Недостающие шаги: —") << Qt::endl;
        console.err << version_text::foreign(database, state) << Qt::endl;
        return ExitCode::NewerDatabase;
    }
    if (state.missing.isEmpty()) {
        console.out << QStringLiteral("Недостающие шаги: нет") << Qt::endl;
        return ExitCode::Done;
    }
    // Example: missing {4, 5, 6} prints "4–6 (4 a, 5 b, 6 c)", with names taken from the step
    // files.
    console.out << QStringLiteral("Недостающие шаги: %1 (%2)")
                       .arg(version_state::numbersText(state.missing),
                            stepNames(files.steps, state.missing))
                << Qt::endl;
    return ExitCode::StepsMissing;
}

} // namespace commands
