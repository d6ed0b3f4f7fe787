#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace rules {

// Rounds to the given number of decimals; an exact half (as written in
// decimal, not as the nearest binary double) goes to the even neighbour.
double roundHalfEven(double value, int decimals);

// General format: up to 15 significant digits, no trailing zeros.
QString formatGeneral(double value);   // decimal comma, for display
QString formatSqlNumber(double value); // decimal point, for statement text
// Fixed decimals with a decimal comma and no grouping, as money shows ("1161,30").
QString formatFixed(double value, int decimals);

// 'DD.MM.YYYY', the form statements pass to to_date.
QString formatDate(const QDate& date);

// Reads a number written with a decimal comma or point, blanks around it
// ignored; nothing for any other text, infinities and NaN included.
std::optional<double> parseDecimal(const QString& text);

} // namespace rules
