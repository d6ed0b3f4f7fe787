#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Отчет по продукции": per product, the boxes and quantity of each kind,
// operation and colour.
class ProductsReportLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm17";
    static constexpr char QueryName[] = "t_Report";
    static constexpr const char* QuerySql = sql::ProductsReport;

    ProductsReportLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
