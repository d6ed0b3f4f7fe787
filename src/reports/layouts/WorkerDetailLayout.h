#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Детальный отчет по рабочим": per worker, rejects, quantity, sum and prize of
// each product mark, operation, colour and kind, with the worker's total earned.
class WorkerDetailLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm20";
    static constexpr char QueryName[] = "w_Report";
    static constexpr const char* QuerySql = sql::WorkerDetail;

    WorkerDetailLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
