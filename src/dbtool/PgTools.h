#pragma once

#include "ConnectionOptions.h"
#include "Console.h"

#include <QStringList>

// PostgreSQL's own pg_dump and pg_restore, on the connection the tool was
// given; their progress goes to the console's err, a line at a time.
namespace pg_tools {

// pg_dump -Fc of DATABASE into FILE, from the snapshot a session exported.
void dump(const ConnectionOptions& options, const QString& database, const QString& snapshot,
          const QString& file, Console& console);

// pg_restore of FILE into DATABASE, in one transaction, stopping at the
// first error.
void restore(const ConnectionOptions& options, const QString& database, const QString& file,
             Console& console);

} // namespace pg_tools
