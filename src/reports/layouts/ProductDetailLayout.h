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

    [[nodiscard]] QString formName() const override { return QLatin1String(FormName); }
    [[nodiscard]] QString queryName() const override { return QLatin1String(QueryName); }
    [[nodiscard]] QString querySql() const override { return QString::fromUtf8(QuerySql); }
    [[nodiscard]] QString titleLabelName() const override { return QStringLiteral("QRLabel1"); }
    [[nodiscard]] report::Orientation orientation() const override
    {
        return report::Orientation::Portrait;
    }
    [[nodiscard]] report::PreviewZoom previewZoom() const override
    {
        return report::PreviewZoom::PageWidth;
    }
    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
