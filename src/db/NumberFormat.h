#pragma once

#include <QDate>
#include <QString>

namespace db {

// Rounds to the given number of decimals; an exact half (as written in
// decimal, not as the nearest binary double) goes to the even neighbour.
double roundHalfEven(double value, int decimals);

// General format: up to 15 significant digits, no trailing zeros.
QString formatGeneral(double value);   // decimal comma, for display
QString formatSqlNumber(double value); // decimal point, for statement text

// 'DD.MM.YYYY', the form statements pass to to_date.
QString formatDate(const QDate& date);

// Reads a number typed with a decimal comma or point; nullopt-like false on failure.
bool parseDecimal(const QString& text, double& value);

} // namespace db
