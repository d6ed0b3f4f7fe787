/*
 * Backs up, restores and verifies a database as an archive plus a JSON manifest of table sums.
 * backup opens a read-only repeatable-read transaction and exports its snapshot, so that
 * pg_tools::dump archives the same moment the manifest is then summed from. It then adds the
 * archive's size and SHA-256 and writes the manifest beside the archive. restore and verify first
 * check the archive against its manifest. Then restoreAndCompare restores into a new or empty
 * database, reapplies the saved database settings, sums a manifest there and lists the
 * differences. verify works in a pid-named scratch database, and reportComparison turns the list
 * into the exit code.
 */
#include "Commands.h"

#include "BackupManifest.h"
#include "DatabaseFacts.h"
#include "ManifestReading.h"
#include "PgSession.h"
#include "PgTools.h"
#include "Plan.h"
#include "SqlText.h"
#include "ToolError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace commands {

namespace {

// Takes the first positional argument made absolute; a missing or empty one is a usage error.
QString archiveName(const ToolOptions& options)
{
    if (options.arguments.isEmpty() || options.arguments.first().isEmpty())
        throw ToolError{ExitCode::Usage, QStringLiteral("Не указан файл копии.\nСправка: "
                                                        "piecework-db --help")};
    return QFileInfo(options.arguments.first()).absoluteFilePath();
}

// The manifest sits next to the archive, under the archive's name plus the manifest suffix.
QString manifestName(const QString& archive)
{
    return archive + QLatin1String(backup_manifest::suffix);
}

// Streams the whole file through the hash and reports its size through the out parameter; the
// result is lowercase hex, the same form backup stores.
QByteArray sha256Of(const QString& file, qint64& size)
{
    QFile archive(file);
    if (!archive.open(QIODevice::ReadOnly))
        throw ToolError{ExitCode::Refused, QStringLiteral("Не читается файл копии %1.").arg(file)};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&archive);
    size = archive.size();
    return hash.result().toHex();
}

// The callback captures console by reference, so it must not outlive the console it prints to.
manifest_reading::Progress tableProgress(Console& console, const QString& what)
{
    return [&console, what](int number, int count, const QString& table) {
        console.err << QStringLiteral("%1: таблица %2 из %3, %4")
                           .arg(what)
                           .arg(number)
                           .arg(count)
                           .arg(table)
                    << Qt::endl;
    };
}

// The archive and its manifest, the archive checked against the manifest's
// size and checksum: a damaged or foreign file is refused before anything
// is restored.
BackupManifest checkedManifest(const QString& archive)
{
    QFile file(manifestName(archive));
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError{ExitCode::Refused,
                        QStringLiteral("Нет описи копии %1: без неё копию нельзя проверить.")
                            .arg(file.fileName())};
    const BackupManifest manifest = backup_manifest::fromJson(file.readAll());
    // fromJson yields a default manifest for unreadable JSON or another format tag, so an empty
    // database name marks a file that is not a manifest.
    if (manifest.database.isEmpty())
        throw ToolError{
            ExitCode::Refused,
            QStringLiteral("Файл %1 — не опись копии piecework-db.").arg(file.fileName())};
    qint64 size = 0;
    const QByteArray sha = sha256Of(archive, size);
    // Size and checksum must both match; the checksum is compared as hex text.
    if (size != manifest.archiveSize || QString::fromLatin1(sha) != manifest.archiveSha256)
        throw ToolError{ExitCode::Refused,
                        QStringLiteral("Копия %1 повреждена: её размер или контрольная сумма не "
                                       "совпадает с описью. Ничего не восстановлено.")
                            .arg(archive)};
    return manifest;
}

// The database's own settings as the server keeps them ("search_path=a, b"):
// each value is read as a configuration file would read it, in this session,
// and stored from there, so that a list stays a list.
void restoreSettings(PgSession& maintenance, const QString& database, const QString& settings)
{
    // settings holds name=value pairs separated by semicolons; section from field 1 to the end
    // keeps any further '=' inside the value.
    for (const QString& setting : settings.split(u';', Qt::SkipEmptyParts)) {
        const QString name = setting.section(u'=', 0, 0);
        // set_config with is_local false sets the value for this session, parsed as a
        // configuration value; FROM CURRENT then stores that session value on the database.
        std::ignore = maintenance.rows(QStringLiteral("select set_config($1, $2, false)"),
                                       {name, setting.section(u'=', 1)});
        maintenance.run(
            QStringLiteral("ALTER DATABASE %1 SET %2 FROM CURRENT")
                .arg(sql_text::quoteIdentifier(database), sql_text::quoteIdentifier(name)));
    }
}

// Restores into DATABASE (made here when it is not there, then dropped again
// if the restore fails) and compares it with the manifest. Returns the
// differences.
QStringList restoreAndCompare(const ToolOptions& options, const QString& archive,
                              const BackupManifest& manifest, const QString& database,
                              Console& console)
{
    PgSession maintenance(options.connection, plan::maintenanceDatabase());
    const TargetFacts facts = database_facts::target(options.connection, database, maintenance);
    // A database with user objects is refused; an existing empty one is reused as it is.
    if (facts.exists && !facts.userObjects.isEmpty())
        throw ToolError{ExitCode::Refused,
                        QStringLiteral("База %1 не пуста: копия восстанавливается только в новую "
                                       "или пустую базу. Ничего не изменено.")
                            .arg(database)};
    if (!facts.exists)
        maintenance.run(plan::createDatabase(database));
    try {
        restoreSettings(maintenance, database, manifest.settings);
        pg_tools::restore(options.connection, database, archive, console);
    } catch (const ToolError& error) {
        // Only a database made here is dropped; an existing one is kept, and the message says
        // which of the two happened.
        if (!facts.exists)
            maintenance.run(plan::dropDatabase(database));
        throw ToolError{error.code, QStringLiteral("Копия не восстановлена, база %1 %2.\n%3")
                                        .arg(database,
                                             facts.exists ? QStringLiteral("осталась пустой")
                                                          : QStringLiteral("удалена"),
                                             error.message)};
    }
    PgSession restored(options.connection, database);
    // One read-only snapshot, as at backup time, so the sums cannot shift while they are read.
    restored.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const BackupManifest actual = manifest_reading::read(
        restored, database, tableProgress(console, QStringLiteral("Сверка")));
    restored.run(QStringLiteral("COMMIT"));
    // The manifest's archive fields are not compared: differences looks only at the schema step,
    // the settings, the tables and the record totals.
    return backup_manifest::differences(manifest, actual);
}

// An empty list gives Done; any difference prints every line and gives Failed.
ExitCode reportComparison(const QStringList& differences, const QString& database,
                          const QString& archive, Console& console)
{
    if (differences.isEmpty()) {
        console.out << QStringLiteral("База %1 совпадает с копией %2: все таблицы, их строки и "
                                      "итоги записей выработки.")
                           .arg(database, archive)
                    << Qt::endl;
        return ExitCode::Done;
    }
    console.err << QStringLiteral("База %1 не совпадает с копией %2:\n  %3")
                       .arg(database, archive, differences.join(QStringLiteral("\n  ")))
                << Qt::endl;
    return ExitCode::Failed;
}

} // namespace

// backup FILE: the archive of one consistent moment and its manifest, summed
// in the same snapshot that pg_dump reads.
ExitCode backup(const ToolOptions& options, Console& console)
{
    const QString archive = archiveName(options);
    const QString& database = options.connection.database;
    PgSession session(options.connection, database);
    // The exported snapshot stays usable only while this transaction is open, so the commit waits
    // until both the dump and the manifest reading are done.
    session.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const QString snapshot = session.value(QStringLiteral("select pg_export_snapshot()"));
    console.err << QStringLiteral("Копия базы %1 в %2…").arg(database, archive) << Qt::endl;
    pg_tools::dump(options.connection, database, snapshot, archive, console);
    BackupManifest manifest =
        manifest_reading::read(session, database, tableProgress(console, QStringLiteral("Опись")));
    session.run(QStringLiteral("COMMIT"));
    // Hashed after the dump has finished writing; archiveSize is filled through the out parameter.
    manifest.archiveSha256 = QString::fromLatin1(sha256Of(archive, manifest.archiveSize));
    QFile file(manifestName(archive));
    // Truncate replaces any earlier manifest; a failure to open, write or flush is reported as
    // Failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(backup_manifest::toJson(manifest)) < 0 || !file.flush())
        throw ToolError{ExitCode::Failed,
                        QStringLiteral("Не записывается опись %1.").arg(file.fileName())};
    // Total rows over all tables, for the summary line only.
    qint64 rows = 0;
    for (const TableSum& table : manifest.tables)
        rows += table.rows;
    console.out << QStringLiteral("Копия базы %1 готова: %2 (%3 байт), опись %4; таблиц %5, "
                                  "строк %6, версия схемы %7.")
                       .arg(database, archive)
                       .arg(manifest.archiveSize)
                       .arg(file.fileName())
                       .arg(manifest.tables.size())
                       .arg(rows)
                       .arg(manifest.schemaStep)
                << Qt::endl;
    return ExitCode::Done;
}

// restore FILE --to NAME: into a new or empty database, then verified.
ExitCode restore(const ToolOptions& options, Console& console)
{
    const QString archive = archiveName(options);
    if (options.restoreTarget.isEmpty())
        throw ToolError{ExitCode::Usage,
                        QStringLiteral("Не указана база, в которую восстановить: --to ИМЯ.")};
    // The archive is checked before any database is made or touched.
    const BackupManifest manifest = checkedManifest(archive);
    const QStringList differences =
        restoreAndCompare(options, archive, manifest, options.restoreTarget, console);
    return reportComparison(differences, options.restoreTarget, archive, console);
}

// verify FILE: restored into a database of its own, compared, dropped.
ExitCode verify(const ToolOptions& options, Console& console)
{
    const QString archive = archiveName(options);
    const BackupManifest manifest = checkedManifest(archive);
    // Named by process id, as in adopt, so concurrent runs do not collide.
    const QString scratch =
        QStringLiteral("piecework_verify_%1").arg(QCoreApplication::applicationPid());
    QStringList differences;
    try {
        differences = restoreAndCompare(options, archive, manifest, scratch, console);
    } catch (const ToolError&) {
        PgSession maintenance(options.connection, plan::maintenanceDatabase());
        maintenance.run(plan::dropDatabase(scratch));
        throw;
    }
    PgSession maintenance(options.connection, plan::maintenanceDatabase());
    maintenance.run(plan::dropDatabase(scratch));
    // The report names the scratch database, which is already gone by then.
    return reportComparison(differences, scratch, archive, console);
}

} // namespace commands
