#include "Platform.h"

#include <QDir>
#include <QFile>
#include <io.h>
#include <vector>
#include <windows.h>

namespace {
const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A folder named by the environment (Windows sets both for every user), with
// the home folder's usual place when it is missing.
QString knownFolder(const char* variable, const QString& underHome)
{
    const QString folder = qEnvironmentVariable(variable);
    return QDir::fromNativeSeparators(folder.isEmpty() ? QDir::homePath() + underHome : folder);
}
} // namespace

QString settingsFolder()
{
    // Roaming: the settings follow an operator who logs in on another PC.
    return knownFolder("APPDATA", QStringLiteral("/AppData/Roaming")) +
           QStringLiteral("/piecework");
}

QString logFolder()
{
    return knownFolder("LOCALAPPDATA", QStringLiteral("/AppData/Local")) +
           QStringLiteral("/piecework");
}

// The C library's rename refuses an existing target here.
bool replaceFile(const QString& source, const QString& target)
{
    return MoveFileExW(wide(QDir::toNativeSeparators(source)),
                       wide(QDir::toNativeSeparators(target)),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

QByteArray narrowFileName(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QByteArray ansi = native.toLocal8Bit();
    if (QString::fromLocal8Bit(ansi) == native)
        return ansi;
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return ansi;
    file.close();
    const DWORD size = GetShortPathNameW(wide(native), nullptr, 0);
    if (size == 0)
        return ansi;
    std::vector<wchar_t> shortName(size);
    const DWORD length = GetShortPathNameW(wide(native), shortName.data(), size);
    if (length == 0 || length >= size)
        return ansi;
    return QString::fromWCharArray(shortName.data(), static_cast<int>(length)).toLocal8Bit();
}

void printText(std::FILE* stream, const QString& text)
{
    std::fflush(stream);
    // A window program started without a console or a redirection has no stream at all.
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, wide(text), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), stream);
}
