#pragma once

#include "engine/ReportLayouter.h"

class QPagedPaintDevice;

namespace report {

// Lays a report out and paints all its pages on the device in one go.
// Failed when the definition is wrong or painting could not start.
[[nodiscard]] LayoutResult::Status renderReport(const ReportDefinition& definition, RowSource& rows,
                                                QPagedPaintDevice& device,
                                                const LayoutOptions& options = {},
                                                QString* error = nullptr);

} // namespace report
