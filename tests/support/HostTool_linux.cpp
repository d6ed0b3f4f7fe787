/*
 * Runs a host program directly through QProcess and reports whether it ended, its exit code and
 * both output streams; paths need no mapping here, so hostPath returns them unchanged.
 */
#include "HostTool.h"

#include <QProcess>

HostToolRun runHostTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    HostToolRun run;
    run.finished =
        process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        process.kill();
        // A process that timed out or crashed is killed and waited for, so its exit code and
        // leftover output can still be read.
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    if (!run.finished)
        run.errors += process.errorString().toLocal8Bit();
    return run;
}

QString hostPath(const QString& path)
{
    return path;
}
