#pragma once

#include "period/ReportPeriod.h"

namespace db {
class Query;
}

namespace report_period {

// Closes the query and gives it the period, as its parameters data1 (the
// inclusive start) and data2 (the exclusive end), and the client-side filter
// of the kind choice (0 all, 1 finished goods, 2 blanks) on its column naimen.
void applyTo(db::Query& query, const Period& period, int kindIndex);

} // namespace report_period
