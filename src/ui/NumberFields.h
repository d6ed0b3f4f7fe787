#pragma once

#include <QObject>
#include <QString>
#include <QValidator>

class QLineEdit;

// Number fields of the entry windows. Typed keys go through a key filter; a
// validator refuses whatever else would bring in text that is no number
// (the context menu's paste, a middle-click, a drop). The window checks the
// value again when it saves: a text set from code is not validated.
namespace number_fields {

void makeDecimal(QLineEdit& edit);
void makeWhole(QLineEdit& edit);

} // namespace number_fields

// Reading a field when its window saves: the number, or db::ConversionError
// with a text that names the field as the operator sees it.
namespace decimal_input {

// A number with a decimal comma or point; never negative.
double require(const QString& text, const QString& fieldName);
// A whole number; never negative.
int requireWhole(const QString& text, const QString& fieldName);

} // namespace decimal_input

// Lets digits and one decimal comma stand in a field, a point taken as the comma.
class NumberFieldValidator : public QValidator {
    Q_OBJECT
public:
    NumberFieldValidator(bool decimal, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    bool m_decimal;
};

// Typing into a decimal field: digits and Backspace, a point or a comma becomes
// a comma. Keys that type nothing (arrows, Delete, Enter, Esc, Tab, shortcuts) pass.
class DecimalKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Typing into a whole-number field: digits and Backspace.
class DigitKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
