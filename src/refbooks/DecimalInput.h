#pragma once

#include <QObject>
#include <QString>

// Decimal input fields: what they let through while typing, and how their
// text becomes a number.
namespace decimal_input {

enum class Typed { Keep, Comma, Drop };

// Judges one typed character (the whole text of a key press): digits and
// Backspace are kept, a point or a comma becomes a comma, the rest is dropped.
Typed judge(const QString& typed);

// The number in a field's text, trimmed, with a decimal comma or point.
// Throws db::ConversionError naming the field for an empty or malformed text.
double require(const QString& text, const QString& fieldName);
// The whole number in a field's text, trimmed; throws as require() does.
int requireWhole(const QString& text, const QString& fieldName);

} // namespace decimal_input

// Applies decimal_input::judge to the characters typed into a line edit.
// Keys that type nothing (arrows, Delete, Enter, Esc, Tab, shortcuts) pass.
class DecimalKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
