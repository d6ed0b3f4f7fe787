/*
 * Accepts a cell text as a number only when it matches the pattern checked by hand below, then
 * converts it with the C locale after turning a comma into a point.
 */
#include "CellNumber.h"

#include <QLocale>
#include <cmath>

std::optional<double> cellNumber(const QString& text)
{
    // -?[0-9]+([.,][0-9]+)? ; [0-9], not any digit: other scripts' digits are
    // text to a spreadsheet.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Traces: "-12,5" gives -12.5; "-" and "12." give nothing because a digit run is empty; "1.5x"
    // fails the end check.
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype integerStart = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    if (i == integerStart)
        return std::nullopt;
    if (i < text.size()) {
        if (text.at(i) != u'.' && text.at(i) != u',')
            return std::nullopt;
        const qsizetype fractionStart = ++i;
        while (i < text.size() && isDigit(text.at(i)))
            ++i;
        if (i == fractionStart || i != text.size())
            return std::nullopt;
    }
    bool ok = false;
    const double value =
        QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // Overflow to infinity is rejected either way, by ok or by the finite check, and the text
    // stays text.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
