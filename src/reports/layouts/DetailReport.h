#pragma once

#include "engine/ReportDefinition.h"

namespace layouts {

// The bands shared by the detailed reports by product and by requisition:
// rejects, a fourth column, quantity and sum under each group.
enum class DetailGrouping {
    Product,     // groups by nom; the fourth column is the boxes
    Requisition, // groups by s_number; the fourth column shows the product
};

report::ReportDefinition detailReport(const QString& title, DetailGrouping grouping);

} // namespace layouts
