#pragma once

#include "engine/PageModel.h"
#include "engine/ReportDefinition.h"
#include "engine/ReportNumberFormat.h"
#include "engine/RowSource.h"

#include <functional>
#include <optional>

namespace report {

struct LayoutOptions {
    QChar decimalSeparator = ReportNumberFormat::systemSeparator();
    // Called every progressInterval rows with the rows laid out so far and the
    // total when the source knows it; returning false cancels the layout.
    std::function<bool(int done, std::optional<int> total)> progress;
    int progressInterval = 200;
};

struct LayoutResult {
    enum class Status { Done, Cancelled, Failed };

    Status status = Status::Done;
    PageModel pages;
    QString error; // when Failed: what in the definition is wrong

    [[nodiscard]] bool ok() const { return status == Status::Done; }
};

// Lays a report definition out over the rows of a source, page by page.
class ReportLayouter {
public:
    [[nodiscard]] static LayoutResult layout(const ReportDefinition& definition, RowSource& rows,
                                             const LayoutOptions& options = {});
};

} // namespace report
