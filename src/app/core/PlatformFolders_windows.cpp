#include "PlatformFolders.h"

#include <QDir>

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
