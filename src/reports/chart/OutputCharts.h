#pragma once

#include "chartdata/OutputChart.h"

#include <QColor>
#include <memory>

class QChart;

namespace output_chart {

// The colours of the bars, plain and exact, so that a picture shows whether
// bars were drawn.
inline const QColor MoneyColor{0x2e, 0x6d, 0xb4};
inline const QColor QuantityColor{0xd9, 0x6c, 0x1e};
inline const QColor RestColor{0x9a, 0xa5, 0xb1};

// The money of each day as bars on the left axis, the quantity as a line on
// the right axis.
[[nodiscard]] std::unique_ptr<QChart> dayChart(const chart_data::OutputChart& data);

// The money of the best workers and of the rest as horizontal bars, the best on top.
[[nodiscard]] std::unique_ptr<QChart> workerChart(const chart_data::OutputChart& data);

} // namespace output_chart
