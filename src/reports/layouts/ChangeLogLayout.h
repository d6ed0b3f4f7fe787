#pragma once

#include "layouts/QueryText.h"
#include "layouts/ReportLayout.h"

namespace layouts {

// "Журнал изменений": the entries of the change history in a period, each with
// its time, login, account, object and action, and under it its changed values,
// one line each. It is laid out over rows of one change line each (the fields
// entry, at_text, login, account, object_text, action_text, change and
// first_line, 1 on an entry's first line), not over the statement's rows.
class ChangeLogLayout final : public ReportLayout {
public:
    static constexpr char FormName[] = "ChangeLogReport";
    static constexpr char QueryName[] = "ch_Report";
    static constexpr const char* QuerySql = sql::ChangeLog;

    ChangeLogLayout();

    [[nodiscard]] report::ReportDefinition definition() const override;
};

} // namespace layouts
