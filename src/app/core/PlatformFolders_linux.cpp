/*
 * Linux definitions: the settings go under the generic configuration location, and the log goes
 * under XDG_STATE_HOME or ~/.local/state.
 */
#include "PlatformFolders.h"

#include <QDir>
#include <QStandardPaths>

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/piecework");
}

QString logFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty variable is treated the same as an unset one.
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/piecework");
}
