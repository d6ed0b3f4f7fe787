#include "preview/ReportPreparation.h"

#include "preview/ReportPreview.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace report {

LayoutResult prepareReport(const ReportDefinition& definition, RowSource& rows, QWidget* parent)
{
    QProgressDialog progress(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, 0,
                             parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(QStringLiteral("Отчет"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    LayoutOptions options;
    options.progress = [&progress](int done, std::optional<int> total) {
        if (total && progress.maximum() != *total)
            progress.setMaximum(*total);
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    return ReportLayouter::layout(definition, rows, options);
}

ShowPreview modalPreview(QWidget* parent)
{
    return [parent](PageModel pages, PreviewZoom zoom) {
        ReportPreview preview(std::move(pages), zoom, parent);
        preview.exec();
    };
}

} // namespace report
