/*
 * Judges number-field input twice: each keystroke while typing, and the whole text when the window
 * saves. A keystroke passes as Backspace or one ASCII digit, and acceptable screens any text by
 * pattern. readDecimal and readWhole join parsing, that screen and the bounds into a value or a
 * refusal naming the field.
 */
#include "FieldNumber.h"

#include "NumberFormat.h"

#include <QRegularExpression>

namespace field_number {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString tooLarge(const QString& field, double maximum)
{
    return QStringLiteral("Поле «%1» не может быть больше %2!")
        .arg(field, rules::formatGeneral(maximum));
}

QString negative(const QString& field)
{
    return QStringLiteral("Поле «%1» не может быть отрицательным!").arg(field);
}
} // namespace

Typed judgeDecimal(const QString& typed)
{
    if (typed == QStringLiteral("\b"))
        return Typed::Keep;
    if (typed.size() == 1 && isDigit(typed.at(0)))
        return Typed::Keep;
    if (typed == QStringLiteral(".") || typed == QStringLiteral(","))
        return Typed::Comma;
    return Typed::Drop;
}

bool digitAllowed(const QString& typed)
{
    if (typed == QStringLiteral("\b"))
        return true;
    return typed.size() == 1 && isDigit(typed.at(0));
}

bool acceptable(QString& text, bool decimal)
{
    if (decimal)
        text.replace(u'.', u',');
    // Both patterns match an empty text, so the readers refuse emptiness themselves.
    static const QRegularExpression whole(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression fraction(QStringLiteral("^[0-9]*(,[0-9]*)?$"));
    return (decimal ? fraction : whole).match(text).hasMatch();
}

Reading readDecimal(const QString& text, const QString& field, double maximum)
{
    const QString trimmed = text.trimmed();
    QString digits = trimmed;
    const std::optional<double> value = rules::parseDecimal(trimmed);
    // A negative number is refused as negative before the pattern check, which would otherwise
    // call "-5" no number.
    if (value && *value < 0)
        return {0, negative(field)};
    // parseDecimal also reads signs and exponents that acceptable refuses, so both checks must
    // pass; an empty text fails parseDecimal.
    if (!value || !acceptable(digits, true))
        return {0, QStringLiteral("\"%1\" не является числом (%2)").arg(trimmed, field)};
    if (*value > maximum)
        return {0, tooLarge(field, maximum)};
    return {*value, std::nullopt};
}

Reading readWhole(const QString& text, const QString& field, int maximum)
{
    const QString trimmed = text.trimmed();
    QString digits = trimmed;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (ok && value < 0)
        return {0, negative(field)};
    // An empty text also fails toLongLong, but it is tested here so that it reads as no number
    // rather than as too large.
    if (trimmed.isEmpty() || !acceptable(digits, false))
        return {0, QStringLiteral("\"%1\" не является целым числом (%2)").arg(trimmed, field)};
    // Digits alone that are no number have more of them than a number holds.
    if (!ok || value > maximum)
        return {0, tooLarge(field, maximum)};
    return {static_cast<double>(value), std::nullopt};
}

} // namespace field_number
