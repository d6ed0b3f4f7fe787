/*
 * Draws the output charts through any painter, apart from a window. paint lays out a scene of
 * LogicalSize with the title, the optional no-output and reading notes and the day and worker
 * charts side by side, then renders it scaled into the target with its proportions kept. image,
 * paintPage, savePng and savePdf only set up a device and call paint, so every output shares one
 * layout. The charts are made afresh on each call and belong to the scene, which deletes them when
 * paint returns.
 */
#include "chart/ChartPicture.h"

#include "chart/OutputCharts.h"
#include "chartdata/ChartShaping.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace chart_picture {

namespace {

// The band at the top for the title at 10 and the no-output note at 34; the charts start at 56.
constexpr double TitleHeight = 56;
// The day chart takes 840 of the 1400 logical units of width, leaving 560 for the worker chart.
constexpr double DayChartShare = 0.6;
constexpr double NoteHeight = 24;

QGraphicsSimpleTextItem* addText(QGraphicsScene& scene, const QString& text, double pointSize,
                                 bool bold, double top)
{
    QFont font;
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    QGraphicsSimpleTextItem* item = scene.addSimpleText(text, font);
    // Centred on the logical width, not the target's, since the scene is laid out in logical units
    // and scaled only when rendered.
    item->setPos((LogicalSize.width() - item->boundingRect().width()) / 2, top);
    return item;
}

} // namespace

void paint(QPainter& painter, const QRectF& target, const chart_data::OutputChart& data)
{
    const QRectF area(QPointF(0, 0), QSizeF(LogicalSize));
    QGraphicsScene scene(area);
    scene.setBackgroundBrush(Qt::white);
    addText(scene, chart_data::chartTitle(data.period, data.kindIndex), 14, true, 10);
    if (!data.hasOutput)
        addText(scene, QString::fromUtf8(chart_data::NoOutputNote), 11, false, 34);

    // Side by side, as the window shows them; a standby's note under them.
    const double noteHeight = data.readingNote.isEmpty() ? 0.0 : NoteHeight;
    // With a reading note the charts get 990 − 56 − 24 = 910 units of height; without one, 934.
    const double height = area.height() - TitleHeight - noteHeight;
    if (!data.readingNote.isEmpty())
        addText(scene, data.readingNote, 9, false, area.height() - noteHeight + 4);
    const double dayWidth = area.width() * DayChartShare;
    // Released into the scene, which takes ownership and deletes the charts with itself.
    QChart* days = output_chart::dayChart(data).release();
    scene.addItem(days);
    days->setGeometry(QRectF(0, TitleHeight, dayWidth, height));
    QChart* workers = output_chart::workerChart(data).release();
    scene.addItem(workers);
    workers->setGeometry(QRectF(dayWidth, TitleHeight, area.width() - dayWidth, height));

    // Saved and restored so the render hints do not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // KeepAspectRatio scales the 1400×990 scene uniformly, so a target of another shape gets
    // unpainted bands rather than stretched charts.
    scene.render(&painter, target, area, Qt::KeepAspectRatio);
    painter.restore();
}

QImage image(const chart_data::OutputChart& data, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // Filled first because a new ARGB image holds undefined pixels and the kept proportions may
    // leave bands the scene does not cover.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    painter.end();
    return picture;
}

bool paintPage(QPagedPaintDevice& device, const chart_data::OutputChart& data)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Only the size of the printable rectangle is used; the target starts at the painter's origin.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    paint(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), data);
    // The result of end() tells whether the page was finished, and is returned as it is.
    return painter.end();
}

bool savePng(const chart_data::OutputChart& data, const QString& fileName)
{
    return image(data).save(fileName, "PNG");
}

bool savePdf(const chart_data::OutputChart& data, const QString& fileName)
{
    QPdfWriter writer(fileName);
    // At 300 dpi the landscape A4 page less 10 mm margins, 277×190 mm, gives about 3271×2244
    // pixels for paint to fill.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("piecework"));
    writer.setTitle(chart_data::chartTitle(data.period, data.kindIndex));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    return paintPage(writer, data);
}

} // namespace chart_picture
