/*
 * Reads, in one query, whether the server is in recovery and the commit time of the last change it
 * replayed.
 */
#include "ReadingSource.h"

#include "Query.h"

namespace db {

ReadingSource readingSource(Connection& connection)
{
    Query query(connection, QStringLiteral("select pg_is_in_recovery()::int as standby, "
                                           "to_char(pg_last_xact_replay_timestamp(), "
                                           "'DD.MM.YYYY HH24:MI:SS') as replayed"));
    query.open();
    ReadingSource source;
    source.standby = query.integer(QStringLiteral("standby")) != 0;
    // text() turns a null replay time into empty text.
    source.replayedUpTo = query.text(QStringLiteral("replayed"));
    query.close();
    return source;
}

} // namespace db
