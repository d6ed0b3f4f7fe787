#pragma once

#include <QString>

// The piece rate a record is saved with. The price is a single-precision
// value, and so is every product taken on the way: the rate must come out the
// same as it always has for the same price.
namespace piece_rate {

// The decimal value a single-precision number stands for (its shortest
// decimal form), so that 1.00025f reads as 1.00025 and not 1.000250041...
double decimalValue(float value);

// Rounded to 4 decimals, an exact half to the even neighbour.
double rounded(float value);

// The base price with the day-off factor (2.0) and the shift factor (1.2 for
// shift 3, 1.5 for overtime, shift 4), each product held in single precision,
// rounded to 4 decimals.
double withFactors(float basePrice, bool dayOff, int shift);

// What the price written into the record is. A price the operation picker
// handed over in this opening is a list price: the factors apply. Otherwise it
// is the record's stored rate, which carries its factors already.
double savedRate(float price, bool priceFromPicker, bool dayOff, int shift);

// As the statement text writes it: general format, a decimal point.
QString sqlText(double rate);

} // namespace piece_rate
