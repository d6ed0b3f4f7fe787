#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Детальный отчет по продукции": per product, rejects, boxes, quantity and sum
// of each mark, operation, colour and kind.
class ProductDetailLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm21";
    static constexpr char QueryName[] = "i_Report";
    static constexpr const char* QuerySql = sql::ProductDetail;

    ProductDetailLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
