/*
 * Registers the product detail report's form, query, title label, portrait orientation and zoom
 * with ReportLayout. Its definition is the shared detailed report grouped by product.
 */
#include "layouts/ProductDetailLayout.h"

#include "DetailReport.h"

namespace layouts {

ProductDetailLayout::ProductDetailLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Детальный отчет по продукции"))
{
}

report::ReportDefinition ProductDetailLayout::definition() const
{
    report::ReportDefinition d = detailReport(title(), DetailGrouping::Product);
    // detailReport sets no orientation, so the layout's own value is copied in.
    d.orientation = orientation();
    return d;
}

} // namespace layouts
