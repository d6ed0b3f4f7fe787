#pragma once

#include "engine/PageModel.h"

#include <QAbstractScrollArea>
#include <optional>

namespace report {

class PageStore;

// Pages one under another on a grey ground, as many as are laid out so far;
// only the pages in sight are painted, each read from the store when needed.
class PageView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    PageView(const PageModel& format, const PageStore& pages, QWidget* parent = nullptr);

    // The pages that may be shown: the first `count` of the store.
    void setPageCount(int count);
    [[nodiscard]] int pageCount() const { return m_pageCount; }

    // A zoom that follows the window's size; a fixed one after zoomBy().
    void setFit(PreviewZoom fit);
    [[nodiscard]] std::optional<PreviewZoom> fit() const { return m_fit; }
    void zoomBy(double factor);
    // Screen pixels per millimetre of paper.
    [[nodiscard]] double scale() const;

    // Scrolls the page's top into sight; `index` counts from 0.
    void showPage(int index);
    [[nodiscard]] int currentPage() const { return m_currentPage; }

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    [[nodiscard]] double fitScale(PreviewZoom fit) const;
    [[nodiscard]] double stride() const;            // one page and the gap below it, in pixels
    [[nodiscard]] QRectF pageRect(int index) const; // in the viewport
    void updateScrollBars();
    void setCurrentPage(int index);

    const PageModel& m_format;
    const PageStore& m_pages;
    int m_pageCount = 0;
    std::optional<PreviewZoom> m_fit = PreviewZoom::WholePage;
    double m_fixedScale = 1.0;
    int m_currentPage = 0;
};

} // namespace report
