/*
 * Turns a pattern into a count of fixed decimals and prints values either with those decimals or
 * as their default text. A pattern that does not match leaves the count at -1, meaning default
 * text. Fixed output is rounded on the decimal digits of the value's 15-significant-digit
 * scientific text rather than on the binary double, and the chosen separator replaces the point.
 */
#include "engine/ReportNumberFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace report {

ReportNumberFormat::ReportNumberFormat(const QString& pattern)
{
    // "#0.00" captures "00", giving 2 decimals. "#0" has no fraction, so the unmatched group's
    // length is 0 and it gives 0 decimals. Grouping commas are accepted but printed nowhere.
    static const QRegularExpression fixedPattern(QStringLiteral("^[#,]*0+(?:\\.(0*))?$"));
    const QRegularExpressionMatch match = fixedPattern.match(pattern);
    if (match.hasMatch())
        m_decimals = int(match.capturedLength(1));
}

QString ReportNumberFormat::format(const Value& value, QChar decimalSeparator) const
{
    // Text and Null values print as their default text even under a fixed format. A Boolean counts
    // as a number, so true under "#0.00" prints 1.00.
    if (!isFixed() || !value.isNumber())
        return text(value, decimalSeparator);
    return fixed(value.toDouble(), m_decimals, decimalSeparator);
}

QString ReportNumberFormat::general(double value, QChar decimalSeparator)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0.0
    // Format 'g' switches to exponent notation for very large or small magnitudes. Only the
    // mantissa's point is replaced.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

QString ReportNumberFormat::text(const Value& value, QChar decimalSeparator)
{
    switch (value.type) {
    case Value::Type::Integer:
        return QString::number(value.integer);
    case Value::Type::Float:
        return general(value.real, decimalSeparator);
    case Value::Type::Text:
        return value.text;
    case Value::Type::Boolean:
        return value.integer ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Null:
        break;
    }
    return {};
}

QString ReportNumberFormat::fixed(double value, int decimals, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return general(value, decimalSeparator);

    // "d.dddddddddddddde±x": the 15 significant digits the value stands for.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(1, 1);
    const int exponent = scientific.mid(e + 1).toInt();

    // Digits of |value| × 10^decimals before its decimal point, and the one after.
    const int integerDigits = exponent + 1 + decimals;
    QString scaled;
    int nextDigit = 0;
    if (integerDigits >= 0) {
        scaled = digits.left(integerDigits);
        if (integerDigits > digits.size())
            scaled += QString(integerDigits - digits.size(), QLatin1Char('0'));
        if (integerDigits < digits.size())
            nextDigit = digits.at(integerDigits).digitValue();
    }

    // The carry runs over trailing nines. 9.995 at 2 decimals turns "999" into "000", then
    // prepends "1", giving "1000" and so 10.00.
    if (nextDigit >= 5) {
        qsizetype i = scaled.size() - 1;
        for (; i >= 0 && scaled.at(i) == QLatin1Char('9'); --i)
            scaled[i] = QLatin1Char('0');
        if (i >= 0)
            scaled[i] = QChar(scaled.at(i).unicode() + 1);
        else
            scaled.prepend(QLatin1Char('1'));
    }

    // Padding keeps at least one integer digit. 0.005 at 2 decimals rounds "" up to "1", which is
    // padded to "001" and prints 0.01.
    if (scaled.size() < decimals + 1)
        scaled.prepend(QString(decimals + 1 - scaled.size(), QLatin1Char('0')));
    // Drop leading zeros of the integer part, keeping one.
    qsizetype lead = 0;
    while (lead < scaled.size() - decimals - 1 && scaled.at(lead) == QLatin1Char('0'))
        ++lead;
    scaled.remove(0, lead);

    QString result = scaled;
    if (decimals > 0)
        result.insert(result.size() - decimals, decimalSeparator);
    // Testing the rounded digits rather than the value keeps -0.004 at 2 decimals from printing as
    // -0.00.
    const bool zero =
        std::all_of(scaled.cbegin(), scaled.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QChar ReportNumberFormat::systemSeparator()
{
    const QString point = QLocale().decimalPoint();
    // An empty locale decimal point falls back to '.'.
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

} // namespace report
