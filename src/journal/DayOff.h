#pragma once

#include <QDate>

// When a record is priced as of a day off. The journal's check box "Выходной"
// marks the day it shows: the journal checks it for a Saturday or a Sunday, and
// the operator checks it by hand for a holiday on a weekday.
namespace day_off {

struct Mark {
    bool checked = false;
    bool byHand = false; // checked or unchecked by the operator for the day shown
};

// The mark once the operator has chosen `date`: a Saturday or a Sunday is a
// day off, any other day is not.
[[nodiscard]] Mark chosen(const QDate& date);

// The mark once the journal has turned to `date` by itself (back to today
// after another window): as choosing that date sets it, unless the operator
// checked it by hand for the day shown, which holds.
[[nodiscard]] Mark returnedTo(const QDate& date, const Mark& mark);

// Whether a record dated `recordDate` takes the day-off factor. The journal's
// mark speaks for the day the journal shows; a record of another day is a day
// off when that day is a Saturday or a Sunday.
[[nodiscard]] bool recordOnDayOff(const QDate& recordDate, const QDate& journalDate,
                                  bool journalMark);

} // namespace day_off
