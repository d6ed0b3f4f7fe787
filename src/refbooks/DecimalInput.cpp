/*
 * Judges keystrokes for decimal fields and turns their text into numbers, throwing
 * db::ConversionError with the field's name on bad text; DecimalKeyFilter sends printable key
 * presses and Backspace through judge and acts on its verdict.
 */
#include "DecimalInput.h"

#include "db/DatabaseError.h"
#include "rules/NumberFormat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace decimal_input {

Typed judge(const QString& typed)
{
    // The filter passes Backspace as this one-character token.
    if (typed == QStringLiteral("\b"))
        return Typed::Keep;
    // Only a single character counts: a key press whose text holds two digits is dropped.
    if (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9')
        return Typed::Keep;
    if (typed == QStringLiteral(".") || typed == QStringLiteral(","))
        return Typed::Comma;
    return Typed::Drop;
}

double require(const QString& text, const QString& fieldName)
{
    if (const std::optional<double> value = rules::parseDecimal(text))
        return *value;
    throw db::ConversionError(
        QStringLiteral("\"%1\" не является числом (%2)").arg(text.trimmed(), fieldName));
}

int requireWhole(const QString& text, const QString& fieldName)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // An empty or blank text fails toInt and throws like any other non-number.
    const int value = trimmed.toInt(&ok);
    if (!ok)
        throw db::ConversionError(
            QStringLiteral("\"%1\" не является целым числом (%2)").arg(trimmed, fieldName));
    return value;
}

} // namespace decimal_input

bool DecimalKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Pasting would bring in whatever the clipboard holds, past the filter.
    if (key->matches(QKeySequence::Paste))
        return true;
    const QString typed = key->text();
    const bool typesSomething =
        key->key() == Qt::Key_Backspace || (!typed.isEmpty() && typed.at(0).isPrint());
    if (!typesSomething)
        return false;
    switch (decimal_input::judge(key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : typed)) {
    case decimal_input::Typed::Keep:
        return false;
    case decimal_input::Typed::Comma:
        // The original key is swallowed and a comma typed in its place, so a point always shows as
        // a comma; an object that is no line edit just loses the key.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->insert(QStringLiteral(","));
        return true;
    case decimal_input::Typed::Drop:
        return true;
    }
    return true;
}
