/*
 * Applies a period and a kind choice to a query, closing it first, so the caller has to open it
 * again. A choice with no filter switches filtering off, so an earlier filter no longer applies.
 */
#include "period/PeriodQuery.h"

#include "db/Query.h"

namespace report_period {

void applyTo(db::Query& query, const Period& period, int kindIndex)
{
    query.close();
    query.setParam(QStringLiteral("data1"), period.start);
    query.setParam(QStringLiteral("data2"), period.end);
    const std::optional<QString> filter = kindFilter(kindIndex);
    if (filter) {
        query.setFilter(*filter);
        query.setFiltered(true);
    } else {
        query.setFiltered(false);
    }
}

} // namespace report_period
