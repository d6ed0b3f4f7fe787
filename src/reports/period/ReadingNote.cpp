/*
 * Empty on the primary. On a standby it gives the replay point, or says that point is unknown when
 * no replay time came.
 */
#include "period/ReadingNote.h"

namespace report_period {

QString readingNote(const db::ReadingSource& source)
{
    if (!source.standby)
        return {};
    if (source.replayedUpTo.isEmpty())
        return QStringLiteral("Данные резервного сервера: время последнего учтённого изменения "
                              "неизвестно");
    return QStringLiteral("Данные резервного сервера: учтены изменения по ") + source.replayedUpTo;
}

} // namespace report_period
