#pragma once

#include "engine/Value.h"

namespace report {

// The sum of one SUM() over the rows since its band last printed. Stays an
// integer while every value added is one, so that counts print as counts.
class RunningTotal {
public:
    void add(const Value& value);
    void reset() { *this = RunningTotal(); }
    [[nodiscard]] Value value() const;

private:
    bool m_integer = true;
    qint64 m_integerSum = 0;
    double m_sum = 0.0;
};

} // namespace report
