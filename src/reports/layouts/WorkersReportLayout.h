#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Отчет по рабочим": per worker and product, the quantity and sum of each
// kind, operation and colour.
class WorkersReportLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm16";
    static constexpr char QueryName[] = "t_Report";
    static constexpr const char* QuerySql = sql::WorkersReport;

    WorkersReportLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
