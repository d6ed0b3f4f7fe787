#pragma once

#include "engine/ReportDefinition.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

// Laid-out pages: everything positioned in millimetres from the page's top
// left corner, ready to paint or to inspect.
struct PageText {
    QRectF rect;
    QString text;
    int style = 0; // index into PageModel::styles
    Align align = Align::Left;
    QString cell; // the name of the cell it came from, if any
};

struct PageLine {
    QLineF line;
    QColor color = Qt::black;
    double width = 0.2; // millimetres
    Qt::PenStyle style = Qt::SolidLine;
};

struct PageFill {
    QRectF rect;
    QColor color;
};

// Where a band went, for whoever needs the page's structure.
struct PlacedBand {
    QString name;
    double top = 0.0;
    double height = 0.0;
};

struct Page {
    std::vector<PageFill> fills;
    std::vector<PageLine> lines;
    std::vector<PageText> texts;
    std::vector<PlacedBand> bands;
};

struct PageModel {
    Orientation orientation = Orientation::Portrait;
    QSizeF pageSize; // millimetres
    QString fontFamily = QStringLiteral("DejaVu Sans");
    std::vector<TextStyle> styles;
    std::vector<Page> pages;
};

} // namespace report
