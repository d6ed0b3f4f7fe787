/*
 * Paints laid-out pages, kept in millimetres, on a paged device by scaling each coordinate to
 * device dots. paint() fixes the device's page layout, starts one painter and moves its origin to
 * the page corner for each page, then paintPage() draws fills, texts and lines in that order, so
 * lines lie over both.
 */
#include "engine/PagePainter.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

namespace {

QRectF scaled(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

// Texts are cut at their cell's sides, except right-aligned ones: those are
// numbers, and a number cut short would read as a different number.
int alignmentFlags(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

bool PagePainter::paint(const PageModel& model, QPagedPaintDevice& device)
{
    return paint(
        model, int(model.pages.size()),
        [&model](int page) -> const Page& { return model.pages[size_t(page)]; }, device);
}

bool PagePainter::paint(const PageModel& model, int count,
                        const std::function<const Page&(int)>& pageAt, QPagedPaintDevice& device)
{
    // The size is always A4; only the orientation comes from the model.
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             model.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageLayout(layout);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A printer may keep margins of its own; the painter's origin is then at
    // their corner, not the page's.
    const int dpi = device.logicalDpiX();
    const QRect paintRect = device.pageLayout().paintRectPixels(dpi);
    // Example: at 300 dpi one millimetre is about 11.81 dots, so a text at x 10 mm lands at about
    // 118 dots.
    const double dotsPerMillimetre = dpi / 25.4;
    for (int page = 0; page < count; ++page) {
        // A failed page break ends the painter, so the device is not left open.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        // save/restore keeps each page's translation from adding to the next.
        painter.save();
        painter.translate(-paintRect.topLeft());
        paintPage(painter, model, pageAt(page), dotsPerMillimetre);
        painter.restore();
    }
    return painter.end();
}

void PagePainter::paintPage(QPainter& painter, const PageModel& model, const Page& content,
                            double dotsPerMillimetre)
{
    const double k = dotsPerMillimetre;

    for (const PageFill& fill : content.fills)
        painter.fillRect(scaled(fill.rect, k), fill.color);

    std::vector<QFont> fonts;
    fonts.reserve(model.styles.size());
    for (const TextStyle& style : model.styles) {
        QFont font(model.fontFamily);
        font.setPointSizeF(style.pointSize);
        font.setBold(style.bold);
        fonts.push_back(font);
    }
    painter.setPen(Qt::black);
    int currentStyle = -1;
    for (const PageText& text : content.texts) {
        // A style index past the fonts keeps the font set last; the pen is reset to black because
        // lines change it.
        if (text.style != currentStyle && text.style < int(fonts.size())) {
            painter.setFont(fonts[text.style]);
            currentStyle = text.style;
        }
        painter.drawText(scaled(text.rect, k), alignmentFlags(text.align), text.text);
    }

    for (const PageLine& line : content.lines) {
        // Width scales too: 0.2 mm at 300 dpi is about 2.4 dots; flat caps stop lines at their end
        // points.
        QPen pen(line.color, line.width * k, line.style);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QLineF(line.line.p1() * k, line.line.p2() * k));
    }
}

} // namespace report
