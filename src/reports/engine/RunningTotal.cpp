/*
 * Accumulates one sum, adding nulls and text as nothing. Integers and booleans are summed exactly
 * as qint64 until a float arrives or the sum would overflow. From then on the sum is a double for
 * good: 1, 2 and then 0.5 yields Float 3.5.
 */
#include "RunningTotal.h"

namespace report {

void RunningTotal::add(const Value& value)
{
    if (value.isNull() || value.type == Value::Type::Text)
        return;
    if (m_integer && value.type != Value::Type::Float) {
        qint64 sum = 0;
        // On overflow the sum so far becomes a double and this value is added to it, so no row is
        // lost.
        if (!__builtin_add_overflow(m_integerSum, value.integer, &sum)) {
            m_integerSum = sum;
            return;
        }
    }
    if (m_integer) {
        m_integer = false;
        m_sum = double(m_integerSum);
    }
    m_sum += value.toDouble();
}

Value RunningTotal::value() const
{
    return m_integer ? Value::ofInteger(m_integerSum) : Value::ofFloat(m_sum);
}

} // namespace report
