/*
 * Builds the cells and bands that the printed reports share, with fixed positions on a 190-wide
 * page. text() makes a literal cell. value() turns it into a named expression cell, and
 * smallDetail() and sum() preset style, height and fill for detail and group footer lines. The
 * band builders set names, heights, fills and frames and move the given cells into place, and
 * addPageNote() extends the page footer.
 */
#include "LayoutParts.h"

namespace layouts::parts {

using report::Align;
using report::Band;
using report::Cell;
using report::CellKind;

namespace {

// Full-width cells run from 2 to 188, leaving 2 on each side.
constexpr double PageWidth = 190.0; // A4 portrait less the margins

} // namespace

Cell text(const QString& text, Column column, Align align, report::TextStyle style, double top,
          double height)
{
    Cell cell;
    cell.text = text;
    cell.rect = QRectF(column.left, top, column.width, height);
    cell.align = align;
    cell.style = style;
    return cell;
}

Cell value(const QString& name, const QString& expression, Column column, Align align,
           report::TextStyle style, const QString& format, double top, double height)
{
    // The expression is stored as the cell's text, and the Expression kind marks it for evaluation
    // instead of literal printing.
    Cell cell = text(expression, column, align, style, top, height);
    cell.kind = CellKind::Expression;
    cell.name = name;
    cell.format = format;
    return cell;
}

Cell smallDetail(const char* name, const QString& expression, Column column, Align align,
                 const QString& format)
{
    return value(QLatin1String(name), expression, column, align, Small, format, 0.0,
                 SmallDetailHeight);
}

Cell sum(const QString& name, const QString& expression, Column column, const QString& format,
         double top)
{
    // Top + 0.25 with height 5.0 fits a 5.5 group footer with a 0.25 margin above and below.
    Cell cell = value(name, expression, column, Align::Right, Bold, format, top + 0.25, 5.0);
    cell.fill = SumFill;
    return cell;
}

Band reportHeader(const QString& title, const std::vector<Cell>& headings)
{
    Band band;
    band.name = QStringLiteral("reportHeader");
    band.fill = HeaderFill;
    // With headings the band grows to 15: the headings are moved to 9 and keep their default
    // height of 5, so they end at 14.
    band.height = headings.empty() ? 10.0 : 15.0;
    Cell label = text(title, {2.0, PageWidth - 4.0}, Align::Left, TitleStyle, 2.0, 6.0);
    // Layouts pass "QRLabel1" to ReportLayout, which is this title cell's name.
    label.name = QStringLiteral("QRLabel1");
    band.cells.push_back(label);
    // Each heading is a copy, so the caller's cells keep their own tops.
    for (Cell heading : headings) {
        heading.rect.moveTop(9.0);
        band.cells.push_back(heading);
    }
    return band;
}

Band spacer()
{
    Band band;
    band.name = QStringLiteral("spacer");
    band.height = 2.0;
    return band;
}

Band groupHeader(const QString& name, const QString& field, const QColor& fill)
{
    Band band;
    band.name = name;
    band.height = 6.0;
    band.fill = fill;
    // The group value sits at 0.5 with height 5 in a 6.0 band.
    band.cells.push_back(value(field, field, {2.0, PageWidth - 4.0}, Align::Left, Bold, {}, 0.5));
    return band;
}

Band reportFooter(std::vector<Cell> totals)
{
    Band band;
    band.name = QStringLiteral("reportFooter");
    band.height = 8.0;
    band.fill = TotalFill;
    band.frame = report::Frame::all();
    band.cells.push_back(
        text(QStringLiteral("Итого:"), {2.0, 30.0}, Align::Left, TotalStyle, 1.0, 6.0));
    for (Cell& total : totals) {
        // Style, top and height are overwritten whatever the caller passed, and only left and
        // width are kept.
        total.style = TotalStyle;
        total.rect = QRectF(total.rect.left(), 1.0, total.rect.width(), 6.0);
        band.cells.push_back(std::move(total));
    }
    return band;
}

Band pageNumberFooter(double contentWidth)
{
    Band band;
    band.name = QStringLiteral("pageFooter");
    band.height = 6.0;
    // The page number fills the rightmost 40 of the content width.
    Cell number = text(QString(), {contentWidth - 40.0, 40.0}, Align::Right, Regular, 1.0, 5.0);
    number.kind = CellKind::PageNumber;
    number.name = QStringLiteral("PAGENUMBER");
    band.cells.push_back(number);
    return band;
}

void addPageNote(report::ReportDefinition& definition, const QString& note)
{
    if (note.isEmpty())
        return;
    // A definition without a page footer gets the numbered one first, so the note never stands
    // alone.
    if (!definition.pageFooter)
        definition.pageFooter = pageNumberFooter(definition.contentWidth());
    // With a content width of 190 the note spans 0..145, leaving a gap of 5 before the number at
    // 150..190.
    Cell cell = text(note, {0.0, definition.contentWidth() - 45.0}, Align::Left, Small, 1.0, 5.0);
    cell.name = QStringLiteral("ReadingNote");
    definition.pageFooter->cells.push_back(cell);
}

} // namespace layouts::parts
