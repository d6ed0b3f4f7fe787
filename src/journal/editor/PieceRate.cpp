/*
 * Turns a single-precision price into the saved piece rate: its shortest decimal form, the factors
 * multiplied in float, half-to-even rounding to 4 decimals, and the statement text.
 */
#include "PieceRate.h"

#include "rules/NumberFormat.h"

#include <charconv>

namespace piece_rate {

double decimalValue(float value)
{
    // Both conversions ignore the process locale.
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back as the same float, and 64
    // bytes hold any such text.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = 0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

double rounded(float value)
{
    return rules::roundHalfEven(decimalValue(value), 4);
}

double withFactors(float basePrice, bool dayOff, int shift)
{
    float rate = basePrice;
    if (dayOff)
        rate = rate * 2.0f;
    if (shift == 3)
        rate = rate * 1.2f;
    else if (shift == 4)
        rate = rate * 1.5f;
    return rounded(rate);
}

double savedRate(float price, bool priceFromPicker, bool dayOff, int shift)
{
    return priceFromPicker ? withFactors(price, dayOff, shift) : rounded(price);
}

QString sqlText(double rate)
{
    return rules::formatSqlNumber(rate);
}

} // namespace piece_rate
