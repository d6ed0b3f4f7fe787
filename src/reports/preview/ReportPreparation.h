#pragma once

#include "engine/LayoutRun.h"

#include <functional>

class QWidget;

namespace report {

// Shows a report whose layout has begun; the windows take another one in tests.
using ShowPreview = std::function<void(LayoutRun& run, PreviewZoom zoom)>;

// Lays the report's first page out, under a progress dialog when that takes a
// while, and hands the run to `show`, which lays out the rest. A cancelled
// layout shows nothing; a definition that cannot be laid out throws its error
// for the window's error display. The rows must stay unchanged until `show`
// returns.
void showReport(const ReportDefinition& definition, RowSource& rows, PreviewZoom zoom,
                const ShowPreview& show, QWidget* parent);

// The maximised preview of ReportPreview over the parent, shown modally.
[[nodiscard]] ShowPreview modalPreview(QWidget* parent);

} // namespace report
