/*
 * Rules for the day-off check box. returnedTo keeps only a hand-checked mark; a hand-made uncheck,
 * like any automatic mark, gives way to the weekend rule for the date.
 */
#include "DayOff.h"

#include "core/Weekdays.h"

namespace day_off {

Mark chosen(const QDate& date)
{
    return {isWeekend(date), false};
}

Mark returnedTo(const QDate& date, const Mark& mark)
{
    if (mark.checked && mark.byHand)
        return mark;
    return chosen(date);
}

bool recordOnDayOff(const QDate& recordDate, const QDate& journalDate, bool journalMark)
{
    return recordDate == journalDate ? journalMark : isWeekend(recordDate);
}

} // namespace day_off
