/*
 * Refuses any amount below 0, above maxAmount, NaN or infinite, in words that name the field by
 * its label.
 */
#include "Amount.h"

#include "NumberFormat.h"

#include <cmath>

namespace rules {

std::optional<QString> amountRefusal(double value, const QString& label)
{
    if (std::isfinite(value) && value >= 0 && value <= maxAmount)
        return std::nullopt;
    return QStringLiteral("Недопустимое значение поля «%1»: %2. Введите число от 0 до 1000000000.")
        .arg(label, std::isfinite(value) ? formatGeneral(value) : QStringLiteral("—"));
}

} // namespace rules
