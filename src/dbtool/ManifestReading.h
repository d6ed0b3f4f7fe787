#pragma once

#include "BackupManifest.h"

#include <functional>

class PgSession;

namespace manifest_reading {

// Called before each table is summed: its number from 1, the count, its name.
using Progress = std::function<void(int, int, const QString&)>;

// What the database holds now, as the session sees it (inside the caller's
// transaction, so that a backup sums the snapshot its archive holds). Sets the
// session's text forms of dates and numbers, so that a row reads the same on
// any server.
[[nodiscard]] BackupManifest read(PgSession& session, const QString& database,
                                  const Progress& progress);

} // namespace manifest_reading
