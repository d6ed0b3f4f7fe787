#pragma once

#include "engine/Value.h"

#include <QChar>
#include <QString>

namespace report {

// The number formats of the printed reports: "#0.00", "#0.000" and the like
// (fixed decimals, at least one integer digit, no grouping), "#0" (whole
// numbers), and no format, which prints a value's default text.
class ReportNumberFormat {
public:
    // An empty or unknown pattern means the default text.
    explicit ReportNumberFormat(const QString& pattern = {});

    [[nodiscard]] QString format(const Value& value, QChar decimalSeparator) const;
    [[nodiscard]] bool isFixed() const { return m_decimals >= 0; }
    [[nodiscard]] int decimals() const { return m_decimals; }

    // Integers as they are, floating point with up to 15 significant digits
    // and no trailing zeros.
    [[nodiscard]] static QString general(double value, QChar decimalSeparator);
    [[nodiscard]] static QString text(const Value& value, QChar decimalSeparator);
    // Rounds halves away from zero on the value's 15-digit decimal text, so
    // that 2.675 gives 2.68 although the nearest double lies just below it.
    [[nodiscard]] static QString fixed(double value, int decimals, QChar decimalSeparator);
    // The decimal separator of the system's locale.
    [[nodiscard]] static QChar systemSeparator();

private:
    int m_decimals = -1;
};

} // namespace report
