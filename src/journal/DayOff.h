#pragma once

#include <QDate>

// The journal's check box "Выходной" marks the day it shows as a day off: the
// journal checks it for a Saturday or a Sunday, and the operator checks it by
// hand for a holiday on a weekday.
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

} // namespace day_off
