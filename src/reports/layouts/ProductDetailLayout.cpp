#include "layouts/ProductDetailLayout.h"

#include "DetailReport.h"

namespace layouts {

ProductDetailLayout::ProductDetailLayout()
    : ReportLayout(QStringLiteral("Детальный отчет по продукции"))
{
}

report::ReportDefinition ProductDetailLayout::definition() const
{
    report::ReportDefinition d = detailReport(title(), DetailGrouping::Product);
    d.orientation = orientation();
    return d;
}

} // namespace layouts
