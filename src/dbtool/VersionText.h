#pragma once

#include "InstallCheck.h"
#include "VersionState.h"

#include <QString>

// What upgrade and status say about a database's version.
namespace version_text {

QString notInstalled(const QString& database, VersionTable table);
// Steps this tool does not have, steps changed since they were applied, a
// step missing below the version.
QString foreign(const QString& database, const VersionState& state);

} // namespace version_text
