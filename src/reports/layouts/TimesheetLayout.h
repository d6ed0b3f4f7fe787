#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// The month hour timesheet: one line per worker with the hours of every day
// and their total, under a heading repeated on every page.
class TimesheetLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "TForm15";
    static constexpr char QueryName[] = "H_Tabel";
    static constexpr const char* QuerySql = sql::Timesheet;

    TimesheetLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
