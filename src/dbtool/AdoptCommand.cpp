/*
 * Adopts an existing workshop database that has no version table of this tool. adopt first checks
 * the site database: it refuses, leaving the database untouched, when the version table is already
 * ours or foreign, or when the workshop schema has no owner. It then reads the site's schema
 * fingerprint and passes it to findStep. findStep replays the bundled steps in a scratch database
 * until one yields the same fingerprint, and drops that database after success or a ToolError.
 * When a step matches, the plan runner records steps 1..N as applied; when none does, the closest
 * step's differences are printed.
 */
#include "Commands.h"

#include "DatabaseFacts.h"
#include "PgSession.h"
#include "Plan.h"
#include "PlanRunner.h"
#include "SchemaFingerprint.h"
#include "ToolError.h"

#include <QCoreApplication>

namespace commands {

namespace {

// Outcome of the replay: step is the first step whose schema equals the site's; closest and
// closestStep keep the smallest difference seen, for the refusal message.
struct Match {
    int step = 0; // 0: none
    schema_fingerprint::Difference closest;
    int closestStep = 0;
};

// Replays the steps one by one in a database of its own and compares the
// schema after each with the site's. Everything the replay did to the server
// (roles and grants are the whole server's) is rolled back with it; the
// database itself is dropped.
Match findStep(const ToolOptions& options, const SqlFiles& files, const QString& builtin,
               const QStringList& site, Console& console)
{
    // Named by process id, e.g. pid 4242 gives piecework_adopt_4242, so two runs at once get
    // separate scratch databases.
    const QString scratch =
        QStringLiteral("piecework_adopt_%1").arg(QCoreApplication::applicationPid());
    PgSession maintenance(options.connection, plan::maintenanceDatabase());
    // Dropping before creating clears a database of that name left behind by an earlier run.
    maintenance.run(plan::dropDatabase(scratch));
    maintenance.run(plan::createDatabase(scratch));
    Match match;
    try {
        PgSession replay(options.connection, scratch);
        replay.run(QStringLiteral("BEGIN"));
        for (const StandIn& file : files.standIns)
            replay.run(file.text);
        for (const Step& step : files.steps) {
            // Steps run in the order of files.steps, each with the workshop owner passed to
            // plan::stepText, and the fingerprint is read again after every step.
            replay.run(plan::stepText(step, builtin));
            const schema_fingerprint::Difference difference =
                schema_fingerprint::compare(site, schema_fingerprint::read(replay));
            console.out << QStringLiteral("Сверка со шагом %1 (%2): %3.")
                               .arg(step.number)
                               .arg(step.name,
                                    difference.isEmpty()
                                        ? QStringLiteral("совпадает")
                                        : QStringLiteral("различий %1").arg(difference.size()))
                        << Qt::endl;
            // The first exact match ends the replay, so the match is the earliest step equal to
            // the site.
            if (difference.isEmpty()) {
                match.step = step.number;
                break;
            }
            // closestStep 0 means nothing is kept yet, so the first step always seeds it; only a
            // strictly smaller difference replaces it, so ties keep the earlier step. Example:
            // sizes 5, 3, 3 leave closestStep at the second step.
            if (match.closestStep == 0 || difference.size() < match.closest.size()) {
                match.closest = difference;
                match.closestStep = step.number;
            }
        }
        // Reached after a match or after all steps; without a match, match.step stays 0.
        replay.run(QStringLiteral("ROLLBACK"));
    } catch (const ToolError&) {
        maintenance.run(plan::dropDatabase(scratch));
        throw;
    }
    maintenance.run(plan::dropDatabase(scratch));
    return match;
}

} // namespace

// A database made before this tool existed has the workshop's schema but no
// version table. Once its schema is found equal to what steps 1..N make, the
// steps are recorded as applied and upgrade does the rest.
ExitCode adopt(const ToolOptions& options, Console& console)
{
    const SqlFiles files = sql_files::load(options.sqlFolder);
    const QString& database = options.connection.database;
    // The workshop schema's owner, empty when that schema is absent; every replayed step and the
    // adopt plan receive it.
    QString builtin;
    QStringList site;
    {
        // Scoped so this session on the site database closes before the replay and the adopt plan
        // open their own.
        PgSession session(options.connection, database);
        const VersionTable table = database_facts::versionTable(session);
        if (table == VersionTable::Ours) {
            console.err << QStringLiteral("База %1 уже ведётся этой программой: недостающие шаги "
                                          "добавит piecework-db upgrade.")
                               .arg(database)
                        << Qt::endl;
            return ExitCode::Refused;
        }
        if (table == VersionTable::Foreign) {
            console.err << QStringLiteral("В базе %1 есть таблица public.piecework_schema_version, "
                                          "которую сделала не эта программа; база не тронута.")
                               .arg(database)
                        << Qt::endl;
            return ExitCode::Refused;
        }
        builtin = database_facts::workshopOwner(session);
        if (builtin.isEmpty()) {
            console.err << QStringLiteral("В базе %1 нет схемы цеха accounts_dep: принимать "
                                          "нечего, её ставит piecework-db install.")
                               .arg(database)
                        << Qt::endl;
            return ExitCode::Refused;
        }
        // The fingerprint the replay must reproduce exactly.
        site = schema_fingerprint::read(session);
    }
    const Match match = findStep(options, files, builtin, site, console);
    // Zero means no step matched.
    if (match.step == 0) {
        console.err << QStringLiteral("Схема цеха в базе %1 не совпадает ни с одним шагом "
                                      "программы; база не тронута. Ближе всего шаг %2:\n%3")
                           .arg(database)
                           .arg(match.closestStep)
                           .arg(schema_fingerprint::describe(match.closest, 40))
                    << Qt::endl;
        return ExitCode::Refused;
    }
    // Only here is the site database written: the plan records steps 1..match.step as applied.
    PlanRunner runner(options.connection, database);
    runner.run(plan::adopt(files, builtin, match.step));
    console.out << QStringLiteral("База %1 принята: схема совпадает с шагом %2, шаги 1–%2 "
                                  "записаны в таблицу версий. Дальше: piecework-db upgrade.")
                       .arg(database)
                       .arg(match.step)
                << Qt::endl;
    return ExitCode::Done;
}

} // namespace commands
