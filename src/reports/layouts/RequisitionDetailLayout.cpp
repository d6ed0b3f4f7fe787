/*
 * Gives the requisition detail report a portrait, page-width identity. It builds the bands with
 * the shared detail report grouped by requisition, then copies the orientation into the result.
 */
#include "layouts/RequisitionDetailLayout.h"

#include "DetailReport.h"

namespace layouts {

RequisitionDetailLayout::RequisitionDetailLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Детальный отчет по заявкам"))
{
}

report::ReportDefinition RequisitionDetailLayout::definition() const
{
    report::ReportDefinition d = detailReport(title(), DetailGrouping::Requisition);
    d.orientation = orientation();
    return d;
}

} // namespace layouts
