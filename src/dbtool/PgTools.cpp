/*
 * Runs the PostgreSQL client programs pg_dump and pg_restore as child processes on the connection
 * the tool was given. Connection options become command-line flags, except the SSL settings, which
 * go into environment variables. The child's standard error is relayed to the console line by line
 * while it runs. A missing program, a failed start, a crash or a nonzero exit each ends in a
 * ToolError.
 */
#include "PgTools.h"

#include "ToolError.h"

#include <QProcess>
#include <QStandardPaths>

namespace pg_tools {

namespace {

QString program(const QString& name)
{
    // Searched for on PATH only.
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        throw ToolError{
            ExitCode::Failed,
            QStringLiteral("Не найдена программа %1 (пакет postgresql-client).").arg(name)};
    return found;
}

QStringList connectionArguments(const ConnectionOptions& options, const QString& database)
{
    // A flag is added only when its option is set, so otherwise the programs use libpq's defaults
    // and environment.
    QStringList arguments{QStringLiteral("-d"), database};
    if (!options.host.isEmpty())
        arguments << QStringLiteral("-h") << options.host;
    if (!options.port.isEmpty())
        arguments << QStringLiteral("-p") << options.port;
    if (!options.user.isEmpty())
        arguments << QStringLiteral("-U") << options.user;
    return arguments;
}

void run(const QString& name, const QStringList& arguments, const ConnectionOptions& options,
         Console& console)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // pg_dump and pg_restore have no flags for these settings, so they go into the child's
    // environment, where its libpq reads them.
    if (!options.sslMode.isEmpty())
        environment.insert(QStringLiteral("PGSSLMODE"), options.sslMode);
    if (!options.sslRootCert.isEmpty())
        environment.insert(QStringLiteral("PGSSLROOTCERT"), options.sslRootCert);
    process.setProcessEnvironment(environment);
    // The child reaches end of input at once instead of reading the tool's own input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program(name), arguments);
    if (!process.waitForStarted())
        throw ToolError{ExitCode::Failed, QStringLiteral("%1 не запускается.").arg(name)};
    // Its verbose lines are the progress of a long run.
    process.setReadChannel(QProcess::StandardError);
    const auto forward = [&] {
        while (process.canReadLine())
            console.err << QString::fromUtf8(process.readLine()).trimmed() << Qt::endl;
    };
    // waitForFinished returns false both after the 250 ms timeout and when the process is no
    // longer running, so the state check is what ends the loop. Between polls, only whole lines
    // are forwarded.
    while (!process.waitForFinished(250) && process.state() != QProcess::NotRunning)
        forward();
    forward();
    // Whatever is left after the last forward, such as a final line with no newline.
    const QString rest = QString::fromUtf8(process.readAll()).trimmed();
    if (!rest.isEmpty())
        console.err << rest << Qt::endl;
    // A crash counts as failure even when exitCode reads zero.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw ToolError{ExitCode::Failed, QStringLiteral("%1 завершился с ошибкой.").arg(name)};
}

} // namespace

void dump(const ConnectionOptions& options, const QString& database, const QString& snapshot,
          const QString& file, Console& console)
{
    // --snapshot makes pg_dump read the snapshot another session exported, which works only while
    // that session's transaction stays open. The custom format is the one pg_restore reads.
    run(QStringLiteral("pg_dump"),
        QStringList{QStringLiteral("--format=custom"), QStringLiteral("--verbose"),
                    QStringLiteral("--snapshot=") + snapshot, QStringLiteral("--file=") + file} +
            connectionArguments(options, database),
        options, console);
}

void restore(const ConnectionOptions& options, const QString& database, const QString& file,
             Console& console)
{
    // With --exit-on-error inside a single transaction, a failed restore leaves nothing behind.
    // The file argument goes last, after the connection flags.
    run(QStringLiteral("pg_restore"),
        QStringList{QStringLiteral("--verbose"), QStringLiteral("--exit-on-error"),
                    QStringLiteral("--single-transaction")} +
            connectionArguments(options, database) + QStringList{file},
        options, console);
}

} // namespace pg_tools
