/*
 * Turns line edits into decimal or whole-number fields by pairing a key filter, which judges each
 * typed key, with a validator for text that arrives any other way. It also reads such a field when
 * its window saves, throwing db::ConversionError with the refusal text. The judging itself is done
 * by field_number; these classes only map its answers onto Qt's event-filter and validator
 * results.
 */
#include "NumberFields.h"

#include "db/DatabaseError.h"
#include "rules/FieldNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

namespace number_fields {

void makeDecimal(QLineEdit& edit)
{
    // Filter and validator get the edit as their QObject parent, so they are deleted with it.
    edit.installEventFilter(new DecimalKeyFilter(&edit));
    edit.setValidator(new NumberFieldValidator(true, &edit));
}

void makeWhole(QLineEdit& edit)
{
    edit.installEventFilter(new DigitKeyFilter(&edit));
    edit.setValidator(new NumberFieldValidator(false, &edit));
}

} // namespace number_fields

namespace decimal_input {

double require(const QString& text, const QString& fieldName)
{
    // The bound is the largest double, so only field_number's own rules refuse; requireWhole
    // passes int's largest value, the range its static_cast to int needs.
    const field_number::Reading reading =
        field_number::readDecimal(text, fieldName, std::numeric_limits<double>::max());
    if (reading.refusal)
        throw db::ConversionError(*reading.refusal);
    return reading.value;
}

int requireWhole(const QString& text, const QString& fieldName)
{
    const field_number::Reading reading =
        field_number::readWhole(text, fieldName, std::numeric_limits<int>::max());
    if (reading.refusal)
        throw db::ConversionError(*reading.refusal);
    return static_cast<int>(reading.value);
}

} // namespace decimal_input

NumberFieldValidator::NumberFieldValidator(bool decimal, QObject* parent)
    : QValidator(parent)
    , m_decimal(decimal)
{
}

QValidator::State NumberFieldValidator::validate(QString& input, int&) const
{
    // There is no Intermediate state: a text is either acceptable or invalid, and the line edit
    // refuses any change that would make it invalid.
    return field_number::acceptable(input, m_decimal) ? Acceptable : Invalid;
}

namespace {
// Whether a key press would type a character (or delete one with Backspace).
// Shortcuts pass: what a paste brings in meets the field's validator.
bool typesSomething(const QKeyEvent& key)
{
    // Ctrl, Alt or Meta make the key a shortcut, such as Ctrl+V, which passes to the field
    // untouched.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key.text();
    return key.key() == Qt::Key_Backspace || (!typed.isEmpty() && typed.at(0).isPrint());
}

QString typedText(const QKeyEvent& key)
{
    // Backspace reaches the judge as the single character \b, so it is judged like any typed
    // character.
    return key.key() == Qt::Key_Backspace ? QStringLiteral("\b") : key.text();
}
} // namespace

bool DecimalKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!typesSomething(*key))
        return false;
    // Keep lets the key through. Comma swallows the key and inserts a comma at the cursor instead,
    // so a typed point ends up as a comma. Drop swallows the key.
    switch (field_number::judgeDecimal(typedText(*key))) {
    case field_number::Typed::Keep:
        return false;
    case field_number::Typed::Comma:
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->insert(QStringLiteral(","));
        return true;
    case field_number::Typed::Drop:
        return true;
    }
    // Any answer outside the three is swallowed like Drop.
    return true;
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!typesSomething(*key))
        return false;
    // True swallows the key, so only what digitAllowed accepts reaches the field.
    return !field_number::digitAllowed(typedText(*key));
}
