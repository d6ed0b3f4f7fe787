#pragma once

#include <QString>
#include <optional>

// The number a cell text stands for when the spreadsheet should store it as a
// number: an optional minus, digits, and a fraction after a decimal comma or
// point. Anything else (spaces, signs, exponents, group separators) stays text.
[[nodiscard]] std::optional<double> cellNumber(const QString& text);
