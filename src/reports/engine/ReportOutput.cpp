/*
 * Lays a report out and paints it in one call, and maps every outcome to a layout status. A layout
 * failure or cancellation passes through unchanged with the layout's error text. A paint that
 * cannot start becomes Failed with its own message. The error text is written only when a pointer
 * is given.
 */
#include "engine/ReportOutput.h"

#include "engine/PagePainter.h"

namespace report {

LayoutResult::Status renderReport(const ReportDefinition& definition, RowSource& rows,
                                  QPagedPaintDevice& device, const LayoutOptions& options,
                                  QString* error)
{
    const LayoutResult result = ReportLayouter::layout(definition, rows, options);
    if (!result.ok()) {
        if (error)
            *error = result.error;
        return result.status;
    }
    // Painting starts only after the whole layout succeeded, so a cancelled or failed report
    // paints no pages.
    if (!PagePainter::paint(result.pages, device)) {
        if (error)
            *error = QStringLiteral("Не удалось начать печать");
        return LayoutResult::Status::Failed;
    }
    return LayoutResult::Status::Done;
}

} // namespace report
