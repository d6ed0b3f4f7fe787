/*
 * Builds the bands that the worker and product summary reports share, from a SummaryColumns. These
 * are the title header and a spacer, one product group keyed on nom, and a detail line of kind,
 * operation type and colour note followed by the caller's quantity cells. Grand totals and page
 * numbers close the report. Callers may add outer groups to the result afterwards.
 */
#include "SummaryReport.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

constexpr Column Kind{4.0, 40.0};

} // namespace

report::ReportDefinition summaryReport(const QString& title, const SummaryColumns& columns)
{
    report::ReportDefinition d;
    d.reportHeader = {reportHeader(title, columns.headings), spacer()};

    report::Group product;
    product.expression = QStringLiteral("nom");
    product.keepHeaderWithFooter = true;
    product.header =
        groupHeader(QStringLiteral("header:nom"), QStringLiteral("nom"), columns.productFill);
    product.footer.name = QStringLiteral("footer:nom");
    product.footer.height = 5.5;
    product.footer.cells = columns.productSums;
    d.groups = {product};

    d.detail.name = QStringLiteral("detail");
    d.detail.cells = {
        value(QStringLiteral("kind"), QString::fromUtf8(KindText), Kind, Align::Left, Regular),
        value(QStringLiteral("vid"), QStringLiteral("vid"), columns.vid, Align::Left, Regular),
        value(QStringLiteral("colorNote"), QString::fromUtf8(ColourNote), columns.note, Align::Left,
              Regular),
    };
    // The caller's quantity cells follow the three fixed cells, in the order the caller gave them.
    d.detail.cells.insert(d.detail.cells.end(), columns.quantities.begin(),
                          columns.quantities.end());

    d.reportFooter = {reportFooter(columns.totals)};
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
