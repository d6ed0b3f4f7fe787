#pragma once

#include "chartdata/OutputChart.h"

#include <QImage>
#include <QSize>

class QPagedPaintDevice;
class QPainter;
class QRectF;

// The output charts as one picture: the title line, the note of an empty
// period, the day chart beside the worker chart. Drawn afresh for each device,
// apart from any window, in the proportions of a landscape page.
namespace chart_picture {

inline constexpr QSize LogicalSize{1400, 990};

// Paints the picture into `target` of the painter's device, its proportions kept.
void paint(QPainter& painter, const QRectF& target, const chart_data::OutputChart& data);

[[nodiscard]] QImage image(const chart_data::OutputChart& data, QSize size = LogicalSize);

// One page within the device's margins, as its page layout sets them; false
// when the device could not be painted on.
[[nodiscard]] bool paintPage(QPagedPaintDevice& device, const chart_data::OutputChart& data);

[[nodiscard]] bool savePng(const chart_data::OutputChart& data, const QString& fileName);
// A landscape A4 page with margins of 10 mm.
[[nodiscard]] bool savePdf(const chart_data::OutputChart& data, const QString& fileName);

} // namespace chart_picture
