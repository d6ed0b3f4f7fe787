#pragma once

#include <QString>
#include <optional>

namespace rules {

// Prices, norms and bonuses: never negative, never beyond this.
inline constexpr double maxAmount = 1'000'000'000.0;

// Why the value cannot be right, in words for the operator naming the field by
// its label; nothing when it is a sound amount.
std::optional<QString> amountRefusal(double value, const QString& label);

} // namespace rules
