#include "Platform.h"

#include <QDir>
#include <windows.h>

namespace {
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
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(source).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
