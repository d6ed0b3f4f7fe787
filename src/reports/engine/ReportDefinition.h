#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

enum class Orientation { Portrait, Landscape };
// How the preview first shows a page.
enum class PreviewZoom { WholePage, PageWidth };
enum class Align { Left, Center, Right };

struct TextStyle {
    double pointSize = 9.0;
    bool bold = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Lines along the sides of a cell or a band.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    static Frame all() { return {true, true, true, true}; }
    static Frame above() { return {false, true, false, false}; }
    static Frame below() { return {false, false, false, true}; }
    static Frame aboveAndBelow() { return {false, true, false, true}; }
    [[nodiscard]] bool any() const { return left || top || right || bottom; }
};

enum class CellKind {
    Text,       // the static text
    Expression, // the value of the expression in text, formatted by format
    PageNumber, // the number of the page
};

struct Cell {
    CellKind kind = CellKind::Text;
    QString name; // the control's name, so that a window can find it
    QString text;
    QRectF rect; // millimetres from the band's top left corner
    Align align = Align::Left;
    TextStyle style;
    QString format; // "#0.00", "#0.000", "#0" or none
    QColor fill;    // none when invalid
    Frame frame;
};

// A dotted (or other) vertical line over the band's whole height.
struct VerticalRule {
    double x = 0.0; // millimetres from the band's left edge
    QColor color = QColor(0x80, 0x80, 0x80);
    Qt::PenStyle style = Qt::DotLine;
};

struct Band {
    QString name;
    double height = 5.0; // millimetres
    QColor fill;         // over the band's full width; none when invalid
    Frame frame;
    std::vector<VerticalRule> rules;
    std::vector<Cell> cells;
};

struct Group {
    // Rows with the same value of this expression form one group; a constant
    // expression makes a group of the whole report, printed once.
    QString expression;
    Band header;
    Band footer;
    // The header starts a new page unless it and the footer both fit.
    bool keepHeaderWithFooter = false;
};

// A banded report. Within a page: the report header (first page only), the
// page header, then per row the headers of the groups that changed, the
// detail, the footers of the groups that end; after the last row the report
// footer; at the bottom of every page the page footer. A footer's SUM()
// totals the rows since it last printed; the report footer's, all rows.
struct ReportDefinition {
    Orientation orientation = Orientation::Portrait;
    double margin = 10.0; // millimetres, on every side

    std::vector<Band> reportHeader;
    std::optional<Band> pageHeader;
    std::vector<Group> groups; // outermost first
    Band detail;
    std::vector<Band> reportFooter;
    std::optional<Band> pageFooter;

    [[nodiscard]] QSizeF pageSize() const; // A4, in millimetres
    [[nodiscard]] double contentWidth() const { return pageSize().width() - 2 * margin; }
    // The first cell of that name in any band; nullptr when there is none.
    [[nodiscard]] Cell* findCell(const QString& name);
};

} // namespace report
