/*
 * Shows laid-out pages stacked vertically in a scroll area, each centred with a gap around it, at
 * either a fixed zoom or one fitted to the page width or whole page. Page positions are derived
 * from the scale and the scroll bar values. The scroll ranges must therefore be recomputed
 * whenever the page count, zoom or viewport size changes, and the current page is scrolled back
 * into view after such changes. Pages are fetched from the store only when painted, and only those
 * in sight.
 */
#include "preview/PageView.h"

#include "engine/PagePainter.h"
#include "engine/PageStore.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double Gap = 12.0; // pixels around and between pages
constexpr double MinimumScale = 0.3;
constexpr double MaximumScale = 30.0;

} // namespace

PageView::PageView(const PageModel& format, const PageStore& pages, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_format(format)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("pageView"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setPageCount(int count)
{
    if (count == m_pageCount)
        return;
    // Repaints only when the slot of the first new page starts above the viewport's bottom, so
    // that the new pages could be visible. With no pages yet, it always repaints.
    const bool newInSight = m_pageCount == 0 || pageRect(m_pageCount).top() < viewport()->height();
    m_pageCount = count;
    updateScrollBars();
    if (newInSight)
        viewport()->update();
}

void PageView::setFit(PreviewZoom fit)
{
    // The page is remembered before the scale changes, because the scroll value is in scaled
    // pixels.
    const int page = m_currentPage;
    m_fit = fit;
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

void PageView::zoomBy(double factor)
{
    const int page = m_currentPage;
    // The factor multiplies the current scale, even a fitted one, and then leaves fit mode. For
    // example, a page-width scale of 3.0 times 1.25 becomes a fixed 3.75, and any result is
    // clamped to 0.3 to 30.
    m_fixedScale = std::clamp(scale() * factor, MinimumScale, MaximumScale);
    m_fit.reset();
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

double PageView::scale() const
{
    return m_fit ? fitScale(*m_fit) : m_fixedScale;
}

double PageView::fitScale(PreviewZoom fit) const
{
    const QSizeF paper = m_format.pageSize;
    // An empty paper size would make the division meaningless, so the scale falls back to 1.
    if (paper.isEmpty())
        return 1.0;
    // The usable width is the viewport less a gap on each side, at least 1 pixel. A 618-pixel
    // viewport and paper 210 wide give (618 − 24) / 210 ≈ 2.83.
    const double byWidth = std::max(1.0, viewport()->width() - 2 * Gap) / paper.width();
    if (fit == PreviewZoom::PageWidth)
        return std::max(MinimumScale, byWidth);
    const double byHeight = std::max(1.0, viewport()->height() - 2 * Gap) / paper.height();
    // Whole-page fit takes the smaller of the width and height scales, so the entire page shows.
    return std::max(MinimumScale, std::min(byWidth, byHeight));
}

double PageView::stride() const
{
    // The distance from one page's top to the next: the scaled page height plus one gap.
    return m_format.pageSize.height() * scale() + Gap;
}

QRectF PageView::pageRect(int index) const
{
    const QSizeF size = m_format.pageSize * scale();
    // A page narrower than the viewport is centred in it. A wider one makes the content the page
    // plus two gaps, shifted by the horizontal scroll.
    const double contentWidth = std::max(double(viewport()->width()), size.width() + 2 * Gap);
    const double x = (contentWidth - size.width()) / 2 - horizontalScrollBar()->value();
    const double y = Gap + index * stride() - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), size);
}

void PageView::updateScrollBars()
{
    const QSizeF size = m_format.pageSize * scale();
    const int contentWidth = int(std::ceil(size.width() + 2 * Gap));
    // The content height is a leading gap plus one stride per page, and each stride includes the
    // gap after its page.
    const int contentHeight = int(std::ceil(Gap + m_pageCount * stride()));
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    // One page a step when the pages fit the view.
    verticalScrollBar()->setPageStep(std::min(viewport()->height(), int(stride())));
}

void PageView::showPage(int index)
{
    if (m_pageCount == 0)
        return;
    index = std::clamp(index, 0, m_pageCount - 1);
    // A scroll value of index × stride puts that page's top one gap below the view's top.
    verticalScrollBar()->setValue(int(std::lround(index * stride())));
    // At the end of the scroll range the page may not reach the top.
    setCurrentPage(index);
}

void PageView::setCurrentPage(int index)
{
    if (index == m_currentPage)
        return;
    m_currentPage = index;
    emit currentPageChanged(index);
}

void PageView::paintEvent(QPaintEvent* event)
{
    if (m_pageCount == 0 || m_format.pageSize.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double s = scale();
    // Logical DPI divided by 25.4 gives dots per millimetre; 96 DPI gives about 3.78.
    const double deviceDotsPerMillimetre = viewport()->logicalDpiX() / 25.4;
    const double top = verticalScrollBar()->value();
    // For example, with stride 600, scroll top 1300 and a 700-pixel view, pages 2 to 3 are the
    // only ones drawn.
    const int first = std::max(0, int((top - Gap) / stride()));
    const int last = std::min(m_pageCount - 1, int((top + viewport()->height()) / stride()));
    for (int index = first; index <= last; ++index) {
        const QRectF rect = pageRect(index);
        if (!rect.intersects(event->rect()))
            continue;
        // A shadow offset 3 pixels to the lower right is drawn first, then the white page over it.
        painter.fillRect(rect.translated(3, 3), palette().shadow());
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.setClipRect(rect);
        painter.translate(rect.topLeft());
        // Fonts are sized in points for the screen: the page is painted at
        // the screen's own size and scaled as a whole, so texts keep their
        // places in their cells at every zoom.
        painter.scale(s / deviceDotsPerMillimetre, s / deviceDotsPerMillimetre);
        try {
            PagePainter::paintPage(painter, m_format, m_pages.page(index), deviceDotsPerMillimetre);
        } catch (...) {
            // A page the temporary file cannot give back stays blank: painting
            // must not throw into Qt.
        }
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = m_currentPage;
    updateScrollBars();
    // A fitted scale changes with the size, so the same page is scrolled back into view; a fixed
    // scale keeps the scroll value.
    if (m_fit)
        showPage(page);
}

void PageView::scrollContentsBy(int, int)
{
    // The current page is the one whose slot holds the view's top, counting the leading gap. The
    // deltas go unused because pageRect reads the scroll bars directly.
    const double top = verticalScrollBar()->value() + Gap;
    if (m_pageCount > 0)
        setCurrentPage(std::clamp(int(top / stride()), 0, m_pageCount - 1));
    viewport()->update();
}

} // namespace report
