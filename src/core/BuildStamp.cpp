/*
 * Packs a moment into a BuildStamp. For example, 14:02:07 becomes 50527 seconds.
 */
#include "BuildStamp.h"

BuildStamp BuildStamp::fromDateTime(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year() * 10000 + d.month() * 100 + d.day(),
            t.hour() * 3600 + t.minute() * 60 + t.second()};
}
