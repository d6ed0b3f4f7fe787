/*
 * Builds the SQL of each command as PlanBlocks without touching the server. install, upgrade and
 * adopt return blocks, and text renders blocks as a psql script. Each step's SQL is followed by
 * its row in the version table inside the same transaction, so only committed steps are recorded.
 * Account names in step texts are filled in through sql_text, and identifiers and values put into
 * the generated SQL go through quoteIdentifier or quoteLiteral.
 */
#include "Plan.h"

#include "SqlText.h"

#include <optional>

namespace plan {

namespace {

QString versionTableDdl(const QString& builtin)
{
    // step is the primary key, so recording the same step twice fails and rolls back the
    // transaction it is in.
    return QStringLiteral("CREATE TABLE public.piecework_schema_version (\n"
                          "  step       integer PRIMARY KEY,\n"
                          "  name       text NOT NULL,\n"
                          "  checksum   text NOT NULL,\n"
                          "  applied_at timestamptz NOT NULL DEFAULT now(),\n"
                          "  applied_by text NOT NULL DEFAULT session_user\n"
                          ");\n"
                          "COMMENT ON TABLE public.piecework_schema_version IS "
                          "'Шаги схемы цеха, применённые piecework-db';\n"
                          "GRANT SELECT ON public.piecework_schema_version TO %1;")
        .arg(sql_text::quoteIdentifier(builtin));
}

QString versionRow(const Step& step)
{
    // Stores the step's name and checksum; applied_at and applied_by take their defaults.
    return QStringLiteral("INSERT INTO public.piecework_schema_version (step, name, checksum) "
                          "VALUES (%1, %2, %3);")
        .arg(step.number)
        .arg(sql_text::quoteLiteral(step.name), sql_text::quoteLiteral(step.checksum));
}

QString stepTexts(const Step& step, const QString& builtin)
{
    // PlanRunner shows this leading "-- " heading as the name of a failed part.
    return QStringLiteral("-- шаг %1: %2\n%3\n%4")
        .arg(step.number)
        .arg(step.name, stepText(step, builtin), versionRow(step));
}

QString versionGuard(int before)
{
    // EXCLUSIVE mode still lets others read the table, but blocks other writers and other holders
    // of this lock until commit. coalesce makes an empty table read as version 0. With before = 4,
    // the block goes on only if the highest recorded step is 4; a second upgrade waiting on the
    // lock then sees 5 and raises.
    return QStringLiteral(
               "LOCK TABLE public.piecework_schema_version IN EXCLUSIVE MODE;\n"
               "DO $$\n"
               "BEGIN\n"
               "  IF (SELECT coalesce(max(step), 0) FROM public.piecework_schema_version) <> %1 "
               "THEN\n"
               "    RAISE EXCEPTION 'версия схемы уже не %1: базу изменили одновременно';\n"
               "  END IF;\n"
               "END $$;")
        .arg(before);
}

} // namespace

QString schemaOwnerAt(int step, const QString& builtin)
{
    // For example, with ownerRoleStep at 9, step 8 gets builtin and steps 9 onward get ownerRole.
    return step < ownerRoleStep ? builtin : QString::fromLatin1(ownerRole);
}

QString stepText(const Step& step, const QString& builtin)
{
    const sql_text::StepAccounts accounts{schemaOwnerAt(step.number, builtin), builtin};
    // RESET ROLE keeps any role the step switches to from staying in force for later texts on the
    // same session.
    return sql_text::withAccounts(step.text, accounts).trimmed() + QStringLiteral("\nRESET ROLE;");
}

PlanBlock adopt(const SqlFiles& files, const QString& builtin, int upTo)
{
    // Steps above upTo are left out. The included steps are only recorded as applied; their SQL is
    // not run.
    PlanBlock block{false, true, QStringLiteral("принятие базы"), {versionTableDdl(builtin)}};
    for (const Step& step : files.steps)
        if (step.number <= upTo)
            block.texts.append(versionRow(step));
    return block;
}

QString createDatabase(const QString& database)
{
    // template0 lets the encoding be set regardless of template1's encoding.
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8';")
        .arg(sql_text::quoteIdentifier(database));
}

QString dropDatabase(const QString& database)
{
    // IF EXISTS makes a missing database no error, and FORCE ends the other sessions on it first.
    return QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);")
        .arg(sql_text::quoteIdentifier(database));
}

QString maintenanceDatabase()
{
    return QStringLiteral("postgres");
}

QList<PlanBlock> install(const SqlFiles& files, const InstallRequest& request)
{
    QList<PlanBlock> blocks;
    // Runs on the maintenance database outside any transaction, because CREATE DATABASE cannot run
    // inside one.
    if (request.createDatabase)
        blocks.append(
            {true, false, QStringLiteral("новая база"), {createDatabase(request.database)}});
    PlanBlock all{false, true, QStringLiteral("установка"), {}};
    // The verifier is stored as the role's password exactly as given. When it is empty, no role is
    // created.
    if (!request.builtinPasswordVerifier.isEmpty())
        all.texts.append(QStringLiteral("-- встроенная учётная запись\nCREATE ROLE %1 LOGIN "
                                        "PASSWORD %2;")
                             .arg(sql_text::quoteIdentifier(request.builtin),
                                  sql_text::quoteLiteral(request.builtinPasswordVerifier)));
    if (request.withStandIns)
        for (const StandIn& file : files.standIns)
            all.texts.append(
                QStringLiteral("-- заготовка: %1\n%2").arg(file.fileName, file.text.trimmed()));
    // The version table is created after the preceding texts and before the steps whose rows it
    // receives.
    all.texts.append(versionTableDdl(request.builtin));
    for (const Step& step : files.steps)
        all.texts.append(stepTexts(step, request.builtin));
    blocks.append(all);
    return blocks;
}

QList<PlanBlock> upgrade(const QList<Step>& missing, const QString& builtin)
{
    QList<PlanBlock> blocks;
    for (const Step& step : missing)
        blocks.append({false,
                       true,
                       QStringLiteral("шаг %1").arg(step.number),
                       {versionGuard(step.number - 1), stepTexts(step, builtin)}});
    return blocks;
}

QString text(const QList<PlanBlock>& blocks, const QString& database)
{
    QString out;
    // Starts unset, so the first block always gets a \connect and later blocks get one only when
    // the database changes. For an install with a new database the script is: \connect postgres,
    // CREATE DATABASE, then \connect to the target and its BEGIN…COMMIT.
    std::optional<bool> connectedToMaintenance;
    for (const PlanBlock& block : blocks) {
        if (connectedToMaintenance != block.onMaintenanceDatabase) {
            out += QStringLiteral("\\connect %1\n")
                       .arg(sql_text::quoteIdentifier(
                           block.onMaintenanceDatabase ? maintenanceDatabase() : database));
            connectedToMaintenance = block.onMaintenanceDatabase;
        }
        out += QStringLiteral("-- %1\n").arg(block.title);
        if (block.transaction)
            out += QStringLiteral("BEGIN;\n");
        for (const QString& text : block.texts)
            out += text + QLatin1Char('\n');
        if (block.transaction)
            out += QStringLiteral("COMMIT;\n");
    }
    return out;
}

} // namespace plan
