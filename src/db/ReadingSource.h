#pragma once

#include <QString>

namespace db {

class Connection;

// Where a session reads: the primary, whose data is current, or a standby,
// whose data reaches as far as the last change it has replayed.
struct ReadingSource {
    bool standby = false;
    // The commit time of the last change the standby has replayed, as
    // "dd.MM.yyyy hh:mm:ss" in the server's time zone; empty when it has
    // replayed none since it started.
    QString replayedUpTo;
};

// Asks the session's server. Throws DatabaseError.
[[nodiscard]] ReadingSource readingSource(Connection& connection);

} // namespace db
