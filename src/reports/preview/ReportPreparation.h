#pragma once

#include "engine/ReportLayouter.h"

#include <functional>

class QWidget;

namespace report {

// Lays a report out while the window stays alive: a progress dialog shows how
// far the rows are and lets the user cancel a long report.
[[nodiscard]] LayoutResult prepareReport(const ReportDefinition& definition, RowSource& rows,
                                         QWidget* parent);

// Shows laid-out pages to the user; the windows take another one in tests.
using ShowPreview = std::function<void(PageModel pages, PreviewZoom zoom)>;

// Hands the pages of a finished layout to `show`; a cancelled layout shows
// nothing, a failed one throws its error for the window's error display.
void showPrepared(LayoutResult result, PreviewZoom zoom, const ShowPreview& show);

// The maximised preview of ReportPreview over the parent, shown modally.
[[nodiscard]] ShowPreview modalPreview(QWidget* parent);

} // namespace report
