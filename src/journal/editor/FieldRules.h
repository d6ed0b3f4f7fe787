#pragma once

#include <QString>
#include <optional>

// The record editor's rules for what is typed and what may be saved.
namespace field_rules {

// The largest values a record may carry; more are typing slips, not output.
// A brigade's record holds the hours of all its members until it is divided,
// so the hours may well pass a day's 24.
inline constexpr int maxQuantity = 1000000;
inline constexpr int maxHours = 1000;

// "mark; operation type; output kind", mark and type trimmed.
QString operationText(const QString& mark, const QString& type, int naimen);

// A field left empty reads "0".
QString emptyAsZero(const QString& text);

// The refusal a record's numbers earn, or nothing. The quantity may not exceed
// what the line requires (a line requiring 0 sets no limit), and the rejects
// may not exceed the quantity: they would make the output and the pay negative.
std::optional<QString> quantityRefusal(double quantity, double required, int rejects);

// Material consumption: the factor per piece is the product's paint quantity
// for paint goods (their name holds "RAL" in any letter case), else its mass;
// rounded to 4 decimals and held in single precision.
float consumptionFactor(const QString& goodsName, double mass, double colourQuantity);
// The consumption proposed for a record of `quantity` pieces, 4 decimals.
double proposedConsumption(double quantity, float factor);

// The refusal of a consumption against the remainder of its lot, or nothing.
std::optional<QString> consumptionRefusal(double consumption, double lotRemainder);

} // namespace field_rules
