#include "CellNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

std::optional<double> cellNumber(const QString& text)
{
    // [0-9], not \d: other scripts' digits are text to a spreadsheet.
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]+(?:[.,][0-9]+)?\\z"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value =
        QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
