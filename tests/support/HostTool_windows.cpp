/*
 * Under Wine, hands a program run to a host-side runner through files in the PIECEWORK_HOST_TOOLS
 * folder and reads the answer back, and maps Windows paths to the Linux paths Wine gives them. A
 * request is written to a .tmp file and then renamed to .request, so the runner only ever sees a
 * complete one. The appearance of a .code file marks the end of the run; after that, the .code,
 * .out and .err files are read and removed, along with .running.
 */
#include "HostTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <windows.h>

namespace {

// Reads a whole answer file and deletes it; a file that cannot be opened reads as empty, so a
// missing .out or .err gives no output.
QByteArray readAndRemove(const QString& path)
{
    QFile file(path);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    file.remove();
    return content;
}

} // namespace

// The request is the program and its arguments, each ended by a NUL, renamed
// into place whole; the answer's exit code comes last, after its output.
HostToolRun runHostTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    HostToolRun run;
    const QString folder = qEnvironmentVariable("PIECEWORK_HOST_TOOLS");
    if (folder.isEmpty()) {
        run.errors = "PIECEWORK_HOST_TOOLS is not set: run the test through wine-run";
        return run;
    }
    // Counts this process's requests; together with the process id it gives each request its own
    // base name, e.g. process 412's third request becomes 412-3.
    static int requests = 0;
    const QString base =
        QDir(folder).filePath(QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(++requests));
    QByteArray request;
    // Ending each part with a NUL keeps arguments with blanks whole: program a with argument "b c"
    // becomes a\0b c\0.
    for (const QString& part : QStringList{program} + arguments)
        request += part.toUtf8() + '\0';
    QFile file(base + QStringLiteral(".tmp"));
    if (!file.open(QIODevice::WriteOnly) || file.write(request) != request.size()) {
        run.errors = "cannot write " + file.fileName().toUtf8();
        return run;
    }
    file.close();
    if (!QFile::rename(file.fileName(), base + QStringLiteral(".request"))) {
        run.errors = "cannot place the request " + base.toUtf8();
        return run;
    }
    const QDeadlineTimer deadline(timeoutMs);
    const QString codeFile = base + QStringLiteral(".code");
    // Polls every 20 ms; on timeout, finished stays false and exitCode stays -1.
    while (!QFile::exists(codeFile)) {
        if (deadline.hasExpired()) {
            run.errors = "no answer from wine-run for " + program.toUtf8();
            return run;
        }
        QThread::msleep(20);
    }
    run.finished = true;
    // The code is the file's trimmed text, e.g. "1\n" gives 1.
    run.exitCode = readAndRemove(codeFile).trimmed().toInt();
    run.output = readAndRemove(base + QStringLiteral(".out"));
    run.errors = readAndRemove(base + QStringLiteral(".err"));
    QFile::remove(base + QStringLiteral(".running"));
    return run;
}

// Looks up Wine's wine_get_unix_file_name in kernel32; outside Wine it is absent, and the path
// comes back unchanged, as it does when the mapping yields nothing.
QString hostPath(const QString& path)
{
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return path;
    const QString native = QDir::toNativeSeparators(path);
    char* name = unixFileName(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (!name)
        return path;
    const QString result = QString::fromUtf8(name);
    // The name is copied into the QString before its buffer goes back to the process heap.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}
