/*
 * Defines the products report as a summary report with two quantity columns, boxes (mass) and
 * quantity (kolvo). The columns are given as headings, per-row values, per-product sums and grand
 * totals. summaryReport builds the definition from these, and the orientation is set afterwards.
 */
#include "layouts/ProductsReportLayout.h"

#include "SummaryReport.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

// Mass ends at 160, where Kolvo starts, and Kolvo ends at 188.
constexpr Column Mass{134.0, 26.0};
constexpr Column Kolvo{160.0, 28.0};

} // namespace

ProductsReportLayout::ProductsReportLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Отчет по продукции"))
{
}

report::ReportDefinition ProductsReportLayout::definition() const
{
    SummaryColumns columns;
    columns.vid = {44.0, 60.0};
    // Vid spans 44..104 and the note 104..134, ending where Mass begins.
    columns.note = {104.0, 30.0};
    columns.headings = {
        text(QStringLiteral("Коробки"), Mass, Align::Right, Bold),
        text(QStringLiteral("Количество"), Kolvo, Align::Right, Bold),
    };
    columns.productFill = GroupFill;
    columns.quantities = {
        value(QStringLiteral("mass"), QStringLiteral("mass"), Mass, Align::Right, Regular),
        value(QStringLiteral("kolvo"), QStringLiteral("kolvo"), Kolvo, Align::Right, Regular),
    };
    columns.productSums = {
        sum(QStringLiteral("nomMass"), QStringLiteral("SUM(mass)"), Mass),
        sum(QStringLiteral("nomKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo),
    };
    // The grand mass prints as whole numbers with "#0". The grand quantity keeps default text, so
    // an all-integer sum prints as an integer.
    columns.totals = {
        value(QStringLiteral("totalMass"), QStringLiteral("SUM(mass)"), Mass, Align::Right,
              TotalStyle, QStringLiteral("#0")),
        value(QStringLiteral("totalKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo, Align::Right,
              TotalStyle),
    };

    report::ReportDefinition d = summaryReport(title(), columns);
    d.orientation = orientation();
    return d;
}

} // namespace layouts
