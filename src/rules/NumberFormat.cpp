/*
 * Rounds, prints and parses numbers in the forms the program uses: a decimal comma on screen and a
 * decimal point in statement text. formatGeneral and formatSqlNumber share one general printer and
 * differ only in the separator, and parseDecimal reads either separator back.
 */
#include "NumberFormat.h"

#include <cmath>

namespace rules {

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floorPart = std::floor(scaled);
    const double fraction = scaled - floorPart;
    // The product of a decimal half and the scale is rarely exact in binary:
    // 0.125 * 100 is exact, 2.675 * 100 is 267.49999999999997. Take what is
    // within a few units of the last place of the decimal value as a half.
    const double tolerance = std::fabs(scaled) * 4 * 2.220446049250313e-16;
    double rounded;
    // For example, 2.675 to 2 decimals scales to 267.49999999999997, which lies within tolerance
    // of a half; floorPart 267 is odd, so the result is 268 / 100 = 2.68.
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
    else
        rounded = std::round(scaled);
    const double result = rounded / scale;
    // Turns a negative zero into plain 0: -0.001 to two decimals rounds -0.1 to -0.0.
    return result == 0.0 ? 0.0 : result;
}

namespace {
QString general(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    // With 'g' an exponent appears for very small or large values. When the value's exponent lies
    // from -5 to 14, the number is rewritten in fixed notation with 15 significant digits and
    // trailing zeros cut: 1.25e-05 becomes "0.0000125".
    if (text.contains(u'e')) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        if (exponent >= -5 && exponent < 15) {
            text = QString::number(value, 'f', std::max(0, 14 - exponent));
            if (text.contains(u'.')) {
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(u'.'))
                    text.chop(1);
            }
        }
    }
    return text;
}
} // namespace

QString formatGeneral(double value)
{
    return general(value).replace(u'.', u',');
}

QString formatSqlNumber(double value)
{
    return general(value);
}

QString formatDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

std::optional<double> parseDecimal(const QString& text)
{
    QString normalized = text.trimmed();
    normalized.replace(u',', u'.');
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatFixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-') && text.toDouble() == 0.0)
        text.remove(0, 1); // no "-0,00"
    return text.replace(u'.', u',');
}

} // namespace rules
