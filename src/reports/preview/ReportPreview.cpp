/*
 * Drives a preview dialog over a LayoutRun. The constructor builds the toolbar and a PageView that
 * reads the run's pages, then a zero-interval timer calls layOutSlice, which steps the run for
 * about 40 ms at a time and reports new pages through pagesChanged. A page asked for before it
 * exists is kept in m_pendingPage, and pagesChanged shows it once it is laid out, the layout ends
 * or an error stops it. Printing and PDF saving stop the timer, finish the layout under a progress
 * dialog through completeLayout, and then paint every page with PagePainter. Each toolbar handler
 * runs inside addTool's catch, so an exception ends in an error box rather than leaving the slot.
 */
#include "preview/ReportPreview.h"

#include "engine/PagePainter.h"
#include "preview/LayoutProgress.h"
#include "preview/PageView.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

namespace report {

namespace {

// Laid out between two looks at the user's events: long enough to keep the
// layout's pace, short enough that scrolling does not stutter.
constexpr int SliceMilliseconds = 40;
// Rows handed to each step call; the slice loop checks the clock only between steps, so a slice
// can run past 40 ms by one step.
constexpr int RowsPerStep = 50;
constexpr double ZoomStep = 1.25;
// Marks the last page in goToPage and m_pendingPage; pagesChanged clamps it to the last page laid
// out, and updateCounter words it as the last page.
constexpr int LastPage = INT_MAX;

void setUpPdf(QPdfWriter& writer)
{
    // 600 dots per inch for the written PDF.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("piecework"));
}

} // namespace

ReportPreview::ReportPreview(LayoutRun& run, PreviewZoom zoom, QWidget* parent)
    : QDialog(parent)
    , m_run(run)
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowState(windowState() | Qt::WindowMaximized);
    m_printer.setFullPage(true);
    // A4 with zero margins in the format's orientation is the print dialog's starting setup; full
    // page is set again before each paint.
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                        m_run.format().orientation == Orientation::Landscape
                                            ? QPageLayout::Landscape
                                            : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // The view keeps references to the run's format and page store, so the run must outlive this
    // dialog.
    m_view = new PageView(m_run.format(), m_run.pages(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);

    addTool(QStringLiteral("firstPageAction"), QStringLiteral("Первая"), [this] { goToPage(0); });
    // From page 0 this asks for -1, which goToPage raises to 0.
    addTool(QStringLiteral("previousPageAction"), QStringLiteral("Назад"),
            [this] { goToPage(m_view->currentPage() - 1); });
    // Pressed again while the page is prepared, it asks for the one after.
    addTool(QStringLiteral("nextPageAction"), QStringLiteral("Вперёд"), [this] {
        // Once the last page is pending, there is nothing later to ask for.
        if (m_pendingPage == LastPage)
            return;
        // Counts from the pending page, not the shown one: with index 6 pending, a press asks for
        // index 7.
        goToPage(m_pendingPage.value_or(m_view->currentPage()) + 1);
    });
    addTool(QStringLiteral("lastPageAction"), QStringLiteral("Последняя"),
            [this] { goToPage(LastPage); });
    m_counter = new QLabel(m_toolBar);
    m_counter->setObjectName(QStringLiteral("pageCounter"));
    m_counter->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_counter);
    m_toolBar->addSeparator();

    m_fitPage = addTool(QStringLiteral("fitPageAction"), QStringLiteral("Страница целиком"),
                        [this] { setFit(PreviewZoom::WholePage); });
    m_fitWidth = addTool(QStringLiteral("fitWidthAction"), QStringLiteral("По ширине"),
                         [this] { setFit(PreviewZoom::PageWidth); });
    m_fitPage->setCheckable(true);
    m_fitWidth->setCheckable(true);
    // A manual zoom leaves both fit buttons unchecked, since the view then keeps a fixed scale.
    const auto zoomBy = [this](double factor) {
        m_view->zoomBy(factor);
        m_fitPage->setChecked(false);
        m_fitWidth->setChecked(false);
    };
    addTool(QStringLiteral("zoomInAction"), QStringLiteral("Крупнее"), [zoomBy] {
        zoomBy(ZoomStep);
    })->setShortcut(QKeySequence::ZoomIn);
    addTool(QStringLiteral("zoomOutAction"), QStringLiteral("Мельче"), [zoomBy] {
        zoomBy(1 / ZoomStep);
    })->setShortcut(QKeySequence::ZoomOut);
    m_toolBar->addSeparator();
    addTool(QStringLiteral("printAction"), QStringLiteral("Печать"), [this] {
        askAndPrint();
    })->setShortcut(QKeySequence::Print);
    addTool(QLatin1String(SavePdfActionName), QStringLiteral("Сохранить в PDF"), [this] {
        askAndSavePdf();
    })->setToolTip(QStringLiteral("Сохранить отчет в файл PDF"));

    // Must come after both fit actions exist, because setFit checks them.
    setFit(zoom);
    connect(m_view, &PageView::currentPageChanged, this, [this] { updateCounter(); });
    connect(&m_layoutTimer, &QTimer::timeout, this, [this] { layOutSlice(); });
    // Shows the pages the run already holds; the timer starts only when more remain, and interval
    // 0 runs a slice each time pending events are handled.
    pagesChanged();
    if (!m_run.finished())
        m_layoutTimer.start(0);
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::addTool(const QString& objectName, const QString& text,
                                const std::function<void()>& handler)
{
    auto* action = m_toolBar->addAction(text);
    action->setObjectName(objectName);
    // Catches anything the handler throws so nothing leaves the Qt slot; std::exception shows its
    // own text, other throws a general message.
    connect(action, &QAction::triggered, this, [this, handler] {
        try {
            handler();
        } catch (const std::exception& error) {
            fail(QString::fromStdString(error.what()));
        } catch (...) {
            fail(QStringLiteral("Не удалось вывести отчет"));
        }
    });
    return action;
}

void ReportPreview::setFit(PreviewZoom fit)
{
    m_view->setFit(fit);
    m_fitPage->setChecked(fit == PreviewZoom::WholePage);
    m_fitWidth->setChecked(fit == PreviewZoom::PageWidth);
}

void ReportPreview::goToPage(int index)
{
    // Negative indices become 0; an index past the pages laid out waits while more can come and is
    // clamped later in pagesChanged.
    index = std::max(0, index);
    const int ready = m_run.pages().count();
    // Waits only while more pages can still come; once the layout finished or stopped, the index
    // goes straight to the view.
    if (index >= ready && !m_run.finished() && !m_layoutStopped) {
        m_pendingPage = index;
        updateCounter();
        return;
    }
    // A direct move drops any earlier pending request.
    m_pendingPage.reset();
    m_view->showPage(index);
    updateCounter();
}

void ReportPreview::done(int result)
{
    // Stopping the timer first means no slice runs after the dialog closes, whichever way it
    // closes.
    m_layoutTimer.stop();
    QDialog::done(result);
}

void ReportPreview::layOutSlice()
{
    try {
        QElapsedTimer slice;
        slice.start();
        // Steps until the run finishes or the slice's time is spent; each step may add pages.
        while (!m_run.finished() && slice.elapsed() < SliceMilliseconds)
            m_run.step(RowsPerStep);
    } catch (const std::exception& error) {
        stopOnError(QString::fromStdString(error.what()));
        return;
    } catch (...) {
        stopOnError(QStringLiteral("Не удалось подготовить отчет"));
        return;
    }
    if (m_run.finished())
        m_layoutTimer.stop();
    pagesChanged();
}

// The pages laid out before the error stay in sight.
void ReportPreview::stopOnError(const QString& what)
{
    m_layoutTimer.stop();
    // Set before pagesChanged so a pending page is released to the last page laid out, and
    // goToPage stops waiting, before the message box blocks.
    m_layoutStopped = true;
    pagesChanged();
    fail(what);
}

void ReportPreview::pagesChanged()
{
    m_view->setPageCount(m_run.pages().count());
    // A pending page is released once it exists or no more will come; then it is clamped, e.g.
    // LastPage with 12 pages goes to index 11, and with no pages -1 becomes 0 in goToPage.
    if (m_pendingPage &&
        (*m_pendingPage < m_run.pages().count() || m_run.finished() || m_layoutStopped))
        goToPage(std::min(*m_pendingPage, m_run.pages().count() - 1));
    updateCounter();
}

void ReportPreview::updateCounter()
{
    const int ready = m_run.pages().count();
    QString text;
    if (m_pendingPage) {
        text = *m_pendingPage == LastPage
                   ? QStringLiteral("Последняя страница готовится… (готово %1)").arg(ready)
                   : QStringLiteral("Страница %1 готовится… (готово %2)")
                         .arg(*m_pendingPage + 1)
                         .arg(ready);
    } else {
        // One-based page number against the pages laid out so far; a suffix tells whether layout
        // was stopped by an error or is still running.
        text = QStringLiteral("Страница %1 из %2").arg(m_view->currentPage() + 1).arg(ready);
        if (m_layoutStopped)
            text += QStringLiteral(" (подготовка прервана)");
        else if (!m_run.finished())
            text += QStringLiteral("…");
    }
    m_counter->setText(text);
}

bool ReportPreview::completeLayout()
{
    // The timer stops so no slice runs beside the progress dialog's layout; it restarts when the
    // user cancelled and pages remain.
    m_layoutTimer.stop();
    const bool complete = layOutWithProgress(m_run, this);
    pagesChanged();
    if (!m_run.finished())
        m_layoutTimer.start(0);
    return complete;
}

bool ReportPreview::paintWhole(QPagedPaintDevice& device)
{
    // Each callback assigns the store's page to this one local and returns a reference to it, so
    // the page returned earlier is replaced by the next call.
    Page page;
    return PagePainter::paint(
        m_run.format(), m_run.pages().count(),
        [this, &page](int index) -> const Page& {
            page = m_run.pages().page(index);
            return page;
        },
        device);
}

bool ReportPreview::printReport(QPrinter& printer)
{
    if (!completeLayout())
        return false;
    printer.setFullPage(true);
    return paintWhole(printer);
}

bool ReportPreview::saveReportAsPdf(const QString& fileName)
{
    if (!completeLayout())
        return false;
    QPdfWriter writer(fileName);
    setUpPdf(writer);
    return paintWhole(writer);
}

// Needs no preview or layout: paints a finished PageModel with the same PDF setup.
bool ReportPreview::saveAsPdf(const PageModel& pages, const QString& fileName)
{
    QPdfWriter writer(fileName);
    setUpPdf(writer);
    return PagePainter::paint(pages, writer);
}

void ReportPreview::askAndPrint()
{
    QPrintDialog dialog(&m_printer, this);
    // A cancelled print dialog or layout ends without a message; only a failed paint is reported.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!completeLayout())
        return;
    m_printer.setFullPage(true);
    if (!paintWhole(m_printer))
        fail(QStringLiteral("Не удалось начать печать"));
}

void ReportPreview::askAndSavePdf()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить в PDF"), QDir::home().filePath(QStringLiteral("Отчет.pdf")),
        QStringLiteral("PDF (*.pdf)"));
    // An empty name means the file dialog was cancelled.
    if (fileName.isEmpty())
        return;
    if (!completeLayout())
        return;
    QPdfWriter writer(fileName);
    setUpPdf(writer);
    if (!paintWhole(writer))
        fail(QStringLiteral("Не удалось записать файл %1").arg(fileName));
}

void ReportPreview::fail(const QString& what)
{
    QMessageBox::critical(this, QStringLiteral("Ошибка"), what);
}

} // namespace report
