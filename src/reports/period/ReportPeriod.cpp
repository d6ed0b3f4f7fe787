/*
 * Computes the report window's period, title and kind filter. For example, previousMonth on 15
 * March gives 1 February to 1 March, with the end excluded. Kind items 1 and 2 map to output kinds
 * 0 and 1.
 */
#include "period/ReportPeriod.h"

#include "rules/OutputKind.h"

namespace report_period {

Period previousMonth(const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    return {monthStart.addMonths(-1), monthStart};
}

QString title(const QString& text, const Period& period)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    return text + period.start.toString(format) + QStringLiteral(" по ") +
           period.end.toString(format);
}

std::optional<QString> kindFilter(int kindIndex)
{
    switch (kindIndex) {
    case 1:
        return outputKindFilter(0);
    case 2:
        return outputKindFilter(1);
    default:
        return std::nullopt;
    }
}

} // namespace report_period
