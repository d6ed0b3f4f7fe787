/*
 * Runs the database tool, psql and pg_dump as child processes against the test server, and
 * collects each exit code and output. Every child starts from the system environment with the PG*
 * variables and PIECEWORK_BUILTIN_PASSWORD removed and the client encoding set to UTF8. This keeps
 * the developer's shell from choosing the host, user or password. scalar, exec, load and the
 * catalogue checks stop the whole run with qFatal on failure, while tool, toolWithEnvironment and
 * psqlAs return the Outcome for the test to judge. schema and firstDifference compare database
 * structures line by line, and copySqlFolder and shippedLatestStep copy and count the shipped SQL
 * steps.
 */
#include "ToolServer.h"

#include "TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace tool_server {

namespace {

const QString admin = QStringLiteral("vesna_admin");

// Waits up to 10 s to start and 120 s to finish, stopping the run if either wait fails. Stdin is
// closed after the input is written, so psql reading a script sees its end.
Outcome runProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        qFatal("%s does not start", qPrintable(program));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    // A crashed process has no meaningful exit code, so it is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD", "PIECEWORK_BUILTIN_PASSWORD"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    return environment;
}

// The test server's host, port 5432, and the admin role.
QStringList serverArguments()
{
    return {QStringLiteral("-h"),   testdb::host(),       QStringLiteral("-p"),
            QStringLiteral("5432"), QStringLiteral("-U"), admin};
}

} // namespace

// Server arguments go after the caller's, and the extra variables override the base environment.
Outcome tool(const QStringList& arguments, const QProcessEnvironment& extra)
{
    QProcessEnvironment environment = baseEnvironment();
    environment.insert(extra);
    return runProcess(QStringLiteral(PIECEWORK_DB_TOOL), arguments + serverArguments(),
                      environment);
}

// No server arguments are added, so the tool must find its server through the given environment.
Outcome toolWithEnvironment(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcessEnvironment all = baseEnvironment();
    all.insert(environment);
    return runProcess(QStringLiteral(PIECEWORK_DB_TOOL), arguments, all);
}

Outcome psql(const QString& database, const QStringList& arguments, const QByteArray& input)
{
    // -X skips the user's psqlrc, and -At prints bare unaligned values so scalar can read them.
    // ON_ERROR_STOP turns a failing statement into a nonzero exit code.
    return runProcess(QStringLiteral("psql"),
                      QStringList{"-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-d", database} +
                          serverArguments() + arguments,
                      baseEnvironment(), input);
}

Outcome psqlAs(const QString& user, const QString& password, const QString& database,
               const QByteArray& script, const QStringList& server)
{
    QProcessEnvironment environment = baseEnvironment();
    // PGPASSWORD is set only when a password is given; an empty one leaves authentication to the
    // server.
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    // An empty server list falls back to the test host on port 5432.
    const QStringList where =
        server.isEmpty() ? QStringList{"-h", testdb::host(), "-p", "5432"} : server;
    return runProcess(
        QStringLiteral("psql"),
        QStringList{"-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-d", database, "-U", user} + where,
        environment, script);
}

QString scalar(const QString& database, const QString& sql)
{
    const Outcome outcome = psql(database, {QStringLiteral("-c"), sql});
    if (outcome.code != 0)
        qFatal("%s: %s", qPrintable(sql), qPrintable(outcome.err));
    // Trimming drops psql's trailing newline, so a count reads exactly "1".
    return outcome.out.trimmed();
}

void exec(const QString& database, const QString& sql)
{
    scalar(database, sql);
}

void load(const QString& database, const QString& file)
{
    const Outcome outcome = psql(database, {"--single-transaction", "-f", file});
    if (outcome.code != 0)
        qFatal("%s: %s", qPrintable(file), qPrintable(outcome.err));
}

bool databaseExists(const QString& database)
{
    // A count of 1 in pg_database means the database exists.
    return scalar(QStringLiteral("postgres"),
                  QStringLiteral("select count(*) from pg_database where datname = '%1'")
                      .arg(database)) == QLatin1String("1");
}

bool roleExists(const QString& role)
{
    return scalar(QStringLiteral("postgres"),
                  QStringLiteral("select count(*) from pg_roles where rolname = '%1'").arg(role)) ==
           QLatin1String("1");
}

void dropDatabase(const QString& database)
{
    // "with (force)" ends other sessions on the database so the drop does not wait or fail on
    // them.
    exec(QStringLiteral("postgres"),
         QStringLiteral("drop database if exists \"%1\" with (force)").arg(database));
}

void createDatabase(const QString& database)
{
    dropDatabase(database);
    // Dropped first, then created from template0 with UTF8, so the new database copies nothing
    // from template1.
    exec(QStringLiteral("postgres"),
         QStringLiteral("create database \"%1\" template template0 encoding 'UTF8'").arg(database));
}

QString schema(const QString& database, const QStringList& dumpOptions)
{
    const Outcome dump =
        runProcess(QStringLiteral("pg_dump"),
                   QStringList{"--schema-only", "-d", database} + serverArguments() + dumpOptions,
                   baseEnvironment());
    if (dump.code != 0)
        qFatal("pg_dump %s: %s", qPrintable(database), qPrintable(dump.err));
    static const QRegularExpression noise(
        QStringLiteral("^(--.*|SET .*|SELECT pg_catalog\\.set_config.*|\\\\(un)?restrict .*|)$"));
    QStringList kept;
    for (const QString& line : dump.out.split(QLatin1Char('\n')))
        if (!noise.match(line).hasMatch())
            kept.append(line);
    // Per-database settings are not part of a schema-only dump, so they are read separately and
    // added as the first line, empty when none exist.
    const QString settings =
        scalar(database,
               QStringLiteral("select coalesce(string_agg(array_to_string(setconfig, ';'), ' '), "
                              "'') from pg_db_role_setting s join pg_database d on d.oid = "
                              "s.setdatabase where d.datname = current_database()"));
    return QStringLiteral("settings: ") + settings + QLatin1Char('\n') +
           kept.join(QLatin1Char('\n'));
}

QString firstDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    // value(i) returns an empty string past the end, so extra lines in the longer text show up
    // against an empty line.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
        if (a.value(i) != e.value(i))
            return QStringLiteral("line %1:\n  actual:   %2\n  expected: %3")
                .arg(i + 1)
                .arg(a.value(i), e.value(i));
    return QStringLiteral("the same");
}

void copySqlFolder(const QString& folder, int lastStep)
{
    const QDir source(QStringLiteral(PIECEWORK_SOURCE_SQL_DIR));
    for (const QString& sub : {QStringLiteral("steps"), QStringLiteral("stand-ins")}) {
        QDir().mkpath(folder + QLatin1Char('/') + sub);
        const QDir from(source.filePath(sub));
        for (const QString& name : from.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            if (sub == QLatin1String("steps") && name.left(4).toInt() > lastStep)
                continue;
            QVERIFY(QFile::copy(from.filePath(name),
                                folder + QLatin1Char('/') + sub + QLatin1Char('/') + name));
        }
    }
}

int shippedLatestStep()
{
    // Counts the step files, which equals the last step number only when the steps are numbered
    // from 1 without gaps.
    return int(QDir(QStringLiteral(PIECEWORK_SOURCE_SQL_DIR "/steps"))
                   .entryList({QStringLiteral("*.sql")}, QDir::Files)
                   .size());
}

} // namespace tool_server
