#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Детальный отчет по заявкам": per requisition, rejects, product, quantity and
// sum of each mark, operation, colour and kind.
class RequisitionDetailLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm25";
    static constexpr char QueryName[] = "i_Report";
    static constexpr const char* QuerySql = sql::RequisitionDetail;

    RequisitionDetailLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
