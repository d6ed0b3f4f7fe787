/*
 * Turns a report band into page items for one layout run. bind() must come first: it gives each
 * cell's style a number in a list shared across bands, parses and binds expression cells to the
 * row's field names, and sizes one RunningTotal per SUM() call. accumulate() feeds rows into those
 * totals and resetTotals() clears them. put() then appends fills, texts, cell frames, vertical
 * rules and the band frame to a Page, and any SUM() in a cell reads the totals gathered so far.
 */
#include "BoundBand.h"

#include <algorithm>

namespace report {

namespace {

// The width of every frame side and vertical rule.
constexpr double FrameWidth = 0.2;  // millimetres
constexpr double TextPadding = 0.8; // between a cell's text and its sides

// Linear search for an equal style; a new one is appended, so existing numbers never shift. With
// styles [A, B], asking for B gives 1 and asking for C appends it and gives 2.
int styleIndex(std::vector<TextStyle>& styles, const TextStyle& style)
{
    const auto it = std::find(styles.begin(), styles.end(), style);
    if (it != styles.end())
        return int(it - styles.begin());
    styles.push_back(style);
    return int(styles.size()) - 1;
}

// Each side is its own line and is added only when its flag is set, so two neighbouring cells that
// both frame a shared side draw it twice.
void addFrame(Page& page, const QRectF& r, const Frame& frame)
{
    if (frame.top)
        page.lines.push_back({QLineF(r.topLeft(), r.topRight()), Qt::black, FrameWidth});
    if (frame.bottom)
        page.lines.push_back({QLineF(r.bottomLeft(), r.bottomRight()), Qt::black, FrameWidth});
    if (frame.left)
        page.lines.push_back({QLineF(r.topLeft(), r.bottomLeft()), Qt::black, FrameWidth});
    if (frame.right)
        page.lines.push_back({QLineF(r.topRight(), r.bottomRight()), Qt::black, FrameWidth});
}

} // namespace

// Clears earlier state so a band can be bound again. The band and its cells are kept by pointer,
// not copied, so they must outlive this object. On a bad expression it returns false at that cell,
// with the message in error and only the earlier cells kept.
bool BoundBand::bind(const Band& band, const QStringList& fields, std::vector<TextStyle>& styles,
                     QString* error)
{
    m_band = &band;
    m_cells.clear();
    m_hasTotals = false;
    for (const Cell& cell : band.cells) {
        BoundCell bound;
        bound.cell = &cell;
        bound.style = styleIndex(styles, cell.style);
        bound.format = ReportNumberFormat(cell.format);
        if (cell.kind == CellKind::Expression) {
            bound.expression = Expression::parse(cell.text, error);
            if (!bound.expression || !bound.expression->bind(fields, error))
                return false;
            // One total per SUM(), in the order the expression numbers them; m_hasTotals lets
            // accumulate and resetTotals return at once for bands without sums.
            bound.totals.resize(bound.expression->sumCount());
            m_hasTotals = m_hasTotals || !bound.totals.empty();
        }
        m_cells.push_back(std::move(bound));
    }
    return true;
}

void BoundBand::accumulate(const std::vector<Value>& row, QChar decimalSeparator)
{
    if (!m_hasTotals)
        return;
    const EvalContext context{&row, nullptr, decimalSeparator};
    for (BoundCell& bound : m_cells) {
        // Text and page-number cells have no totals, so this loop never touches their empty
        // expression.
        for (int i = 0; i < int(bound.totals.size()); ++i)
            bound.totals[i].add(bound.expression->evaluateSumArgument(i, context));
    }
}

void BoundBand::resetTotals()
{
    if (!m_hasTotals)
        return;
    for (BoundCell& bound : m_cells) {
        for (RunningTotal& total : bound.totals)
            total.reset();
    }
}

QString BoundBand::cellText(const BoundCell& bound, int pageNumber, const std::vector<Value>& row,
                            QChar decimalSeparator) const
{
    switch (bound.cell->kind) {
    case CellKind::Text:
        return bound.cell->text;
    case CellKind::PageNumber:
        return QString::number(pageNumber);
    case CellKind::Expression:
        break;
    }
    // The current totals are copied into a list indexed like the SUM() nodes, so a cell's SUM(x)
    // reads the total gathered for x.
    std::vector<Value> sums;
    sums.reserve(bound.totals.size());
    for (const RunningTotal& total : bound.totals)
        sums.push_back(total.value());
    const EvalContext context{&row, &sums, decimalSeparator};
    return bound.format.format(bound.expression->evaluate(context), decimalSeparator);
}

void BoundBand::put(Page& page, QPointF origin, double width, int pageNumber,
                    const std::vector<Value>& row, QChar decimalSeparator) const
{
    const Band& band = *m_band;
    const QRectF bandRect(origin, QSizeF(width, band.height));
    // Records the band's name, top and height on the page.
    page.bands.push_back({band.name, origin.y(), band.height});
    if (band.fill.isValid())
        page.fills.push_back({bandRect, band.fill});

    for (const BoundCell& bound : m_cells) {
        const Cell& cell = *bound.cell;
        const QRectF rect = cell.rect.translated(origin);
        if (cell.fill.isValid())
            page.fills.push_back({rect, cell.fill});
        QString text = cellText(bound, pageNumber, row, decimalSeparator);
        // An empty text adds nothing, but the cell's fill and frame are still added. The text
        // rectangle is narrowed by 0.8 mm on each side.
        if (!text.isEmpty())
            page.texts.push_back({rect.adjusted(TextPadding, 0, -TextPadding, 0), std::move(text),
                                  bound.style, cell.align, cell.name});
        addFrame(page, rect, cell.frame);
    }

    for (const VerticalRule& rule : band.rules) {
        // A rule's x is relative to the band's left edge, and the rule spans the band's full
        // height.
        const double x = origin.x() + rule.x;
        page.lines.push_back(
            {QLineF(x, bandRect.top(), x, bandRect.bottom()), rule.color, FrameWidth, rule.style});
    }
    // The band frame is appended after every cell item.
    addFrame(page, bandRect, band.frame);
}

} // namespace report
