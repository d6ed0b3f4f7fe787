/*
 * Builds a LayoutRun over a new SpilledPageStore, throws when the definition cannot be laid out,
 * lays the start out under a progress dialog, and passes the run to the show callback;
 * modalPreview's callback opens a ReportPreview and blocks until it closes.
 */
#include "preview/ReportPreparation.h"

#include "preview/LayoutProgress.h"
#include "preview/ReportPreview.h"

#include <stdexcept>

namespace report {

void showReport(const ReportDefinition& definition, RowSource& rows, PreviewZoom zoom,
                const ShowPreview& show, QWidget* parent)
{
    LayoutRun run(definition, rows, std::make_unique<SpilledPageStore>());
    if (run.failed())
        throw std::runtime_error(run.error().toStdString());
    if (!layOutWithProgress(run, parent, 1))
        return;
    show(run, zoom);
}

ShowPreview modalPreview(QWidget* parent)
{
    return [parent](LayoutRun& run, PreviewZoom zoom) {
        ReportPreview preview(run, zoom, parent);
        preview.exec();
    };
}

} // namespace report
