/*
 * Checks and calculations for the record editor's fields; each check returns a refusal as message
 * text, or nothing.
 */
#include "FieldRules.h"

#include "PieceRate.h"
#include "records/WriteRefusal.h"
#include "rules/NumberFormat.h"
#include "rules/OutputKind.h"

namespace field_rules {

QString operationText(const QString& mark, const QString& type, int naimen)
{
    return mark.trimmed() + QStringLiteral("; ") + type.trimmed() + QStringLiteral("; ") +
           outputKindText(naimen);
}

QString emptyAsZero(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

std::optional<QString> quantityRefusal(double quantity, double required, int rejects)
{
    // For example, 12 pieces against 10 required are refused but pass against 0, and 5 rejects out
    // of 4 pieces are refused.
    if (quantity > required && required > 0)
        return QStringLiteral("Количество изделий не может быть больше требуемого!");
    if (rejects > quantity)
        return QStringLiteral("Брак не может быть больше количества изделий!");
    return std::nullopt;
}

float consumptionFactor(const QString& goodsName, double mass, double colourQuantity)
{
    // The "RAL" test is made on the upper-cased name, so "ral" and "Ral" count as well.
    const bool paint = goodsName.toUpper().contains(QStringLiteral("RAL"));
    return static_cast<float>(rules::roundHalfEven(paint ? colourQuantity : mass, 4));
}

double proposedConsumption(double quantity, float factor)
{
    return rules::roundHalfEven(quantity * piece_rate::decimalValue(factor), 4);
}

std::optional<QString> consumptionRefusal(double consumption, double lotRemainder)
{
    if (write_refusal::exceedsLot(consumption, lotRemainder))
        return QStringLiteral("Расход ТМЦ не может быть больше партии!");
    // Written as a negated comparison, so NaN is refused along with 0 and negative values.
    if (!(consumption > 0))
        return QStringLiteral("Расход ТМЦ не может быть 0!");
    return std::nullopt;
}

} // namespace field_rules
