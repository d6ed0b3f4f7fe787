#pragma once

#include <QString>
#include <optional>

// Number fields of the entry windows: what may be typed, pasted or dropped
// into them, and what their text may hold when the window saves.
namespace field_number {

enum class Typed { Keep, Comma, Drop };

// One character typed into a decimal field (the whole text of a key press):
// digits and Backspace are kept, a point or a comma becomes a comma, the rest
// is dropped.
Typed judgeDecimal(const QString& typed);
// One character typed into a whole-number field: digits and Backspace only.
bool digitAllowed(const QString& typed);

// Whether a text may stand in a field however it got there: digits, and for a
// decimal field one decimal comma. Never a sign, a space or an exponent. A
// point is read as the comma: `text` gets the comma.
bool acceptable(QString& text, bool decimal);

// A field's value when its window saves, or the refusal that names the field:
// an empty or malformed text, a negative value, a value above `maximum`.
struct Reading {
    double value = 0;
    std::optional<QString> refusal;
};
Reading readDecimal(const QString& text, const QString& field, double maximum);
Reading readWhole(const QString& text, const QString& field, int maximum);

} // namespace field_number
