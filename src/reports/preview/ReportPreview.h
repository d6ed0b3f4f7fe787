#pragma once

#include "engine/LayoutRun.h"

#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QToolBar;

namespace report {

class PageView;

// The preview of a report being laid out: its first pages at once, the rest
// laid out behind them in slices between the user's events. Printing and
// saving as PDF take the whole report, waiting for the layout's end under a
// progress dialog. Closing the preview stops the layout.
class ReportPreview final : public QDialog {
    Q_OBJECT

public:
    // The run must outlive the preview.
    ReportPreview(LayoutRun& run, PreviewZoom zoom, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Goes to a page, counted from 0; one not laid out yet is shown once it is.
    void goToPage(int index);
    [[nodiscard]] PageView& pageView() { return *m_view; }
    [[nodiscard]] bool layingOut() const { return m_layoutTimer.isActive(); }

    // Both lay the rest of the report out first; false when the user
    // cancelled that or the device could not be painted on.
    [[nodiscard]] bool printReport(QPrinter& printer);
    [[nodiscard]] bool saveReportAsPdf(const QString& fileName);

    [[nodiscard]] static bool saveAsPdf(const PageModel& pages, const QString& fileName);

    static constexpr char SavePdfActionName[] = "savePdfAction";

public slots:
    void done(int result) override;

private:
    QAction* addTool(const QString& objectName, const QString& text,
                     const std::function<void()>& handler);
    void setFit(PreviewZoom fit);
    void layOutSlice();
    void pagesChanged();
    void updateCounter();
    [[nodiscard]] bool completeLayout();
    [[nodiscard]] bool paintWhole(QPagedPaintDevice& device);
    void askAndPrint();
    void askAndSavePdf();
    void stopOnError(const QString& what);
    void fail(const QString& what);

    LayoutRun& m_run;
    PageView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_counter = nullptr;
    QAction* m_fitPage = nullptr;
    QAction* m_fitWidth = nullptr;
    QTimer m_layoutTimer;
    std::optional<int> m_pendingPage; // asked for before it was laid out
    bool m_layoutStopped = false;     // by an error
    QPrinter m_printer;
};

} // namespace report
