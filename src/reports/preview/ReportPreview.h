#pragma once

#include "engine/PageModel.h"

#include <QPrinter>
#include <memory>

class QPrintPreviewDialog;
class QWidget;

namespace report {

// The preview of laid-out pages: a maximised print preview with printing and
// saving as PDF beside it.
class ReportPreview {
public:
    ReportPreview(PageModel pages, PreviewZoom zoom, QWidget* parent = nullptr);
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // Shows the preview modally; returns when the user closes it.
    void exec();
    [[nodiscard]] QPrintPreviewDialog& dialog() { return *m_dialog; }

    [[nodiscard]] static bool print(const PageModel& pages, QPrinter& printer);
    [[nodiscard]] static bool saveAsPdf(const PageModel& pages, const QString& fileName);

    static constexpr char SavePdfActionName[] = "savePdfAction";

private:
    void askAndSavePdf();

    PageModel m_pages;
    QPrinter m_printer;
    std::unique_ptr<QPrintPreviewDialog> m_dialog;
};

} // namespace report
