/*
 * Installs the workshop schema. The SQL steps are loaded, the target is checked through a
 * maintenance session, and the request is completed. The request says whether to create the
 * database and, when the built-in role is missing, carries its password verifier. plan::install
 * turns the request into blocks, which are either printed for a dry run or executed in order.
 * runInstall turns any failure into one ExitCode::Failed error, dropping the database first when
 * this run created it.
 */
#include "Commands.h"

#include "DatabaseFacts.h"
#include "PgSession.h"
#include "Plan.h"
#include "PlanRunner.h"
#include "ToolError.h"

namespace commands {

namespace {

void runInstall(const ToolOptions& options, const QList<PlanBlock>& blocks)
{
    // The runner is given the target database name along with the connection.
    PlanRunner runner(options.connection, options.connection.database);
    // Only a database this run has made is taken back: when the CREATE itself
    // failed, a database of that name is somebody else's (made meanwhile).
    bool madeDatabase = false;
    try {
        for (const PlanBlock& block : blocks) {
            runner.run(block);
            // A block that ran on the maintenance database counts as having made the database.
            // runner.run throws before this line on failure, so a failed CREATE never sets the
            // flag.
            madeDatabase = madeDatabase || block.onMaintenanceDatabase;
        }
    } catch (const ToolError& error) {
        // The runner's connection is closed first, since PostgreSQL will not drop a database that
        // still has sessions on it.
        runner.disconnect();
        QString undone;
        if (madeDatabase) {
            try {
                PgSession maintenance(options.connection, plan::maintenanceDatabase());
                maintenance.run(plan::dropDatabase(options.connection.database));
            } catch (const ToolError& dropError) {
                // A failed drop is added to the message, not thrown, so the original error still
                // leads the report.
                undone =
                    QStringLiteral("\nНе удалось удалить созданную базу: ") + dropError.message;
            }
        }
        throw ToolError{ExitCode::Failed,
                        QStringLiteral("Установка не выполнена, ничего не создано.\n") +
                            error.message + undone};
    }
}

} // namespace

ExitCode install(const ToolOptions& options, Console& console)
{
    const SqlFiles files = sql_files::load(options.sqlFolder);
    const QString& database = options.connection.database;
    InstallRequest request;
    request.database = database;
    request.withStandIns = options.withStandIns;
    request.builtin = options.builtinLogin;
    {
        PgSession maintenance(options.connection, plan::maintenanceDatabase());
        const TargetFacts facts = database_facts::target(options.connection, database, maintenance);
        if (const auto refusal = install_check::refusal(facts, options.withStandIns)) {
            console.err << *refusal << Qt::endl;
            return ExitCode::Refused;
        }
        request.createDatabase = !facts.exists;
        // Only a missing role gets a verifier. An existing role's password is never touched, and
        // the closing message reads the empty verifier as "already existed".
        if (!database_facts::roleExists(maintenance, request.builtin)) {
            // A password every site would share is no password: the
            // administrator chooses one.
            if (options.builtinPassword.isEmpty())
                throw ToolError{
                    // Thrown before anything has been executed, so the database is unchanged.
                    ExitCode::Usage,
                    QStringLiteral("Учётной записи %1 нет, и для неё не задан пароль: задайте его "
                                   "в переменной окружения PIECEWORK_BUILTIN_PASSWORD (или "
                                   "--builtin-password). Ничего не создано.")
                        .arg(request.builtin)};
            // The request carries only the verifier, never the password text.
            request.builtinPasswordVerifier =
                maintenance.passwordVerifier(options.builtinPassword, request.builtin);
        }
    }
    const QList<PlanBlock> blocks = plan::install(files, request);
    // A dry run still passes every check above; the SQL goes to out and the note to err.
    if (options.dryRun) {
        console.out << plan::text(blocks, database);
        console.err << QStringLiteral("Пробный прогон: ничего не выполнено.") << Qt::endl;
        return ExitCode::Done;
    }
    runInstall(options, blocks);
    console.out << QStringLiteral("База %1 установлена: версия схемы %2%3.")
                       .arg(database)
                       .arg(files.latestStep())
                       .arg(options.withStandIns ? QStringLiteral(", с заготовками") : QString())
                << Qt::endl;
    console.out << (request.builtinPasswordVerifier.isEmpty()
                        ? QStringLiteral("Учётная запись %1 уже была, её пароль не менялся.")
                        : QStringLiteral("Создана учётная запись %1."))
                       .arg(request.builtin)
                << Qt::endl;
    return ExitCode::Done;
}

} // namespace commands
