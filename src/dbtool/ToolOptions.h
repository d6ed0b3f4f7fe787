#pragma once

#include "ConnectionOptions.h"

#include <QString>
#include <QStringList>

// The command line, read.
struct ToolOptions {
    QString command;
    QStringList arguments; // what follows the command
    ConnectionOptions connection;
    QString sqlFolder; // resolved: --sql-dir, the package's share folder or the source tree's db/
    bool dryRun = false;
    bool withStandIns = false;
    QString builtinLogin;
    QString builtinPassword;
    QString userRole;         // user add --role
    QString passwordVariable; // user add --password-env: the variable holding the password
    QString restoreTarget;    // restore --to: the new database
};
