/*
 * Applies the steps a database lacks, in order. A first session, scoped to a block, reads the
 * version table, refuses a database that is not the workshop's or is in a foreign state, and notes
 * the built-in account. A dry run prints the plan without executing it. Otherwise blocks run one
 * by one through PlanRunner; each success is reported, and a failure reports the version the
 * database was left at before the error is rethrown.
 */
#include "Commands.h"

#include "DatabaseFacts.h"
#include "PgSession.h"
#include "Plan.h"
#include "PlanRunner.h"
#include "ToolError.h"
#include "VersionText.h"

namespace commands {

ExitCode upgrade(const ToolOptions& options, Console& console)
{
    const SqlFiles files = sql_files::load(options.sqlFolder);
    const QString& database = options.connection.database;
    QList<Step> missing;
    QString builtin;
    int version = 0;
    {
        PgSession session(options.connection, database);
        const VersionTable table = database_facts::versionTable(session);
        if (table != VersionTable::Ours) {
            console.err << version_text::notInstalled(database, table) << Qt::endl;
            return ExitCode::Refused;
        }
        const VersionState state =
            version_state::compare(files.steps, database_facts::appliedSteps(session));
        if (state.foreign()) {
            console.err << version_text::foreign(database, state) << Qt::endl;
            return ExitCode::Refused;
        }
        version = state.version;
        // Steps are collected in file order, which load guarantees is ascending by number.
        for (const Step& step : files.steps)
            if (state.missing.contains(step.number))
                missing.append(step);
        builtin = database_facts::builtinAccount(session);
    }
    if (missing.isEmpty()) {
        console.out << QStringLiteral("База %1 уже в версии схемы %2: изменять нечего.")
                           .arg(database)
                           .arg(version)
                    << Qt::endl;
        return ExitCode::Done;
    }
    const QList<PlanBlock> blocks = plan::upgrade(missing, builtin);
    if (options.dryRun) {
        console.out << plan::text(blocks, database);
        console.err << QStringLiteral("Пробный прогон: ничего не выполнено.") << Qt::endl;
        return ExitCode::Done;
    }
    PlanRunner runner(options.connection, database);
    // Block i is paired with missing[i], so this relies on plan::upgrade returning one block per
    // step in the same order.
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const Step& step = missing[i];
        try {
            runner.run(blocks[i]);
        } catch (const ToolError& error) {
            console.err << QStringLiteral("Шаг %1 (%2) не применён, база осталась в версии %3.")
                               .arg(step.number)
                               .arg(step.name)
                               .arg(version)
                        << Qt::endl;
            throw;
        }
        // version advances only after a block succeeds. Example: at version 3 with steps 4 and 5
        // to apply, if 5 fails the message says the database stayed at version 4.
        version = step.number;
        console.out << QStringLiteral("Шаг %1 (%2) применён.").arg(step.number).arg(step.name)
                    << Qt::endl;
    }
    console.out << QStringLiteral("База %1: версия схемы %2.").arg(database).arg(version)
                << Qt::endl;
    return ExitCode::Done;
}

} // namespace commands
