#pragma once

#include "chartdata/OutputChart.h"

namespace db {
class Connection;
}

namespace chart_data {

// Runs the two chart statements over the period with the kind filter of the
// reports and shapes their rows into the charts' bars. Throws DatabaseError.
[[nodiscard]] OutputChart loadOutputChart(db::Connection& connection,
                                          const report_period::Period& period, int kindIndex);

} // namespace chart_data
