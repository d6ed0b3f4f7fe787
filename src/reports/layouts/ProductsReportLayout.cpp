#include "layouts/ProductsReportLayout.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

constexpr Column Kind{4.0, 40.0};
constexpr Column Vid{44.0, 60.0};
constexpr Column Note{104.0, 30.0};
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
    report::ReportDefinition d;
    d.orientation = orientation();
    d.reportHeader = {
        reportHeader(title(),
                     {
                         text(QStringLiteral("Коробки"), Mass, Align::Right, Bold),
                         text(QStringLiteral("Количество"), Kolvo, Align::Right, Bold),
                     }),
        spacer()};

    report::Group product;
    product.expression = QStringLiteral("nom");
    product.keepHeaderWithFooter = true;
    product.header = groupHeader(QStringLiteral("header:nom"), QStringLiteral("nom"), GroupFill);
    product.footer.name = QStringLiteral("footer:nom");
    product.footer.height = 5.5;
    product.footer.cells = {
        sum(QStringLiteral("nomMass"), QStringLiteral("SUM(mass)"), Mass),
        sum(QStringLiteral("nomKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo),
    };
    d.groups = {product};

    d.detail.name = QStringLiteral("detail");
    d.detail.cells = {
        value(QStringLiteral("kind"), QString::fromUtf8(KindText), Kind, Align::Left, Regular),
        value(QStringLiteral("vid"), QStringLiteral("vid"), Vid, Align::Left, Regular),
        value(QStringLiteral("colorNote"), QString::fromUtf8(ColourNote), Note, Align::Left,
              Regular),
        value(QStringLiteral("mass"), QStringLiteral("mass"), Mass, Align::Right, Regular),
        value(QStringLiteral("kolvo"), QStringLiteral("kolvo"), Kolvo, Align::Right, Regular),
    };

    d.reportFooter = {reportFooter({
        value(QStringLiteral("totalMass"), QStringLiteral("SUM(mass)"), Mass, Align::Right,
              TotalStyle, QStringLiteral("#0")),
        value(QStringLiteral("totalKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo, Align::Right,
              TotalStyle),
    })};
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
