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

    [[nodiscard]] QString formName() const override { return QLatin1String(FormName); }
    [[nodiscard]] QString queryName() const override { return QLatin1String(QueryName); }
    [[nodiscard]] QString querySql() const override { return QString::fromUtf8(QuerySql); }
    [[nodiscard]] QString titleLabelName() const override { return QStringLiteral("QRLabel33"); }
    [[nodiscard]] report::Orientation orientation() const override
    {
        return report::Orientation::Landscape;
    }
    [[nodiscard]] report::PreviewZoom previewZoom() const override
    {
        return report::PreviewZoom::WholePage;
    }
    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
