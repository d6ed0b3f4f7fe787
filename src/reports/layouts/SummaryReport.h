#pragma once

#include "LayoutParts.h"

namespace layouts {

// What tells the summary reports by worker and by product apart inside the
// bands they share: a line per kind, operation type and colour under a
// product group, the product's sums under it, the grand totals at the end.
struct SummaryColumns {
    parts::Column vid;
    parts::Column note;
    std::vector<report::Cell> headings;    // under the title, may be none
    QColor productFill;                    // of the product header
    std::vector<report::Cell> quantities;  // on each line after the colour note
    std::vector<report::Cell> productSums; // under each product
    std::vector<report::Cell> totals;      // in the report footer
};

// The bands of a summary report; its only group is the product.
report::ReportDefinition summaryReport(const QString& title, const SummaryColumns& columns);

} // namespace layouts
