/*
 * Lays a report definition out over a row source and returns the pages, or a failed or cancelled
 * status. Layout runs in slices of rows. Between slices an optional progress callback can stop it.
 * The page store is created here and handed to the run, and a reference to it is kept so its pages
 * can be collected after formatting.
 */
#include "engine/ReportLayouter.h"

#include "engine/LayoutRun.h"

namespace report {

LayoutResult ReportLayouter::layout(const ReportDefinition& definition, RowSource& rows,
                                    const LayoutOptions& options)
{
    LayoutResult result;
    // Moving the unique_ptr into the run does not move the store itself, so this reference still
    // reaches the store the run was given.
    auto store = std::make_unique<MemoryPageStore>();
    MemoryPageStore& pages = *store;
    LayoutRun run(definition, rows, std::move(store), options.decimalSeparator);
    if (run.failed()) {
        result.status = LayoutResult::Status::Failed;
        result.error = run.error();
        return result;
    }
    const bool reporting = options.progress && options.progressInterval > 0;
    // With progressInterval 200 the run steps 200 rows per slice and reports after each one.
    // Without a callback it steps 1000 rows at a time and never reports.
    const int slice = reporting ? options.progressInterval : 1000;
    while (!run.finished()) {
        run.step(slice);
        // The callback is skipped after the last slice, so returning false once all rows are laid
        // out cannot cancel a finished layout. A cancelled result carries no pages.
        if (reporting && !run.finished() && !options.progress(run.rowsDone(), run.rowCount())) {
            result.status = LayoutResult::Status::Cancelled;
            return result;
        }
    }
    // format() fills the result first, and its pages member is then replaced by what the store
    // collected, so the two calls must stay in this order.
    result.pages = run.format();
    result.pages.pages = pages.take();
    return result;
}

} // namespace report
