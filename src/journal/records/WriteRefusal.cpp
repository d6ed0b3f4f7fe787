/*
 * Builds the operator's messages for refused writes and decides lot overdraws by comparing both
 * amounts rounded to 3 decimals.
 */
#include "WriteRefusal.h"

#include "rules/NumberFormat.h"

namespace write_refusal {

QString recordAcceptedMeanwhile()
{
    return QStringLiteral(
        "Позиция уже принята или удалена другим оператором. Изменения не сохранены!");
}

QString recordChangedMeanwhile()
{
    return QStringLiteral(
        "Позиция изменена другим оператором. Изменения не сохранены! Откройте её заново.");
}

bool exceedsLot(double consumption, double remainder)
{
    // Rounding both sides first keeps float noise out: 5.0000001 against 5 rounds to 5.000 on each
    // side and is not an overdraw.
    return rules::roundHalfEven(consumption, 3) > rules::roundHalfEven(remainder, 3);
}

QString lotExceeded(double remainder)
{
    return QStringLiteral("Расход ТМЦ не может быть больше партии!\nВ партии осталось %1.")
        .arg(rules::formatGeneral(rules::roundHalfEven(remainder, 3)));
}

} // namespace write_refusal
