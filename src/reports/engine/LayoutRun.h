#pragma once

#include "engine/PageModel.h"
#include "engine/PageStore.h"
#include "engine/ReportDefinition.h"
#include "engine/ReportNumberFormat.h"
#include "engine/RowSource.h"

#include <memory>
#include <optional>

namespace report {

class BoundLayout;

// One layout of a report over the rows of a source, done a slice of rows at a
// time: a preview shows the first pages while the rest is still laid out. A
// page goes to the store once the next one is started, or at the end.
class LayoutRun {
public:
    // Binds the definition to the source's fields; failed() tells whether
    // that worked. The source must stay alive and unchanged during the run.
    LayoutRun(ReportDefinition definition, RowSource& rows, std::unique_ptr<PageStore> store,
              QChar decimalSeparator = ReportNumberFormat::systemSeparator());
    ~LayoutRun();
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

    [[nodiscard]] bool failed() const { return !m_error.isEmpty(); }
    // What in the definition is wrong, when failed.
    [[nodiscard]] const QString& error() const { return m_error; }

    // Lays out up to `rows` more rows, and after the last one the end of the report.
    void step(int rows);
    // Steps until the store holds `pages` pages or the report is finished.
    void stepToPage(int pages, int rowsPerStep = 200);
    [[nodiscard]] bool finished() const { return m_finished; }

    [[nodiscard]] int rowsDone() const { return m_rowsDone; }
    [[nodiscard]] std::optional<int> rowCount() const { return m_rowCount; }

    // The finished pages.
    [[nodiscard]] const PageStore& pages() const { return *m_store; }
    [[nodiscard]] PageStore& pages() { return *m_store; }
    // Page size, orientation, font and text styles; its own list of pages stays empty.
    [[nodiscard]] const PageModel& format() const { return m_format; }

    // Lays out the rest and returns every page, for whoever wants them all at once.
    [[nodiscard]] PageModel wholeReport();

private:
    PageModel m_format;
    std::unique_ptr<PageStore> m_store;
    std::unique_ptr<BoundLayout> m_layout;
    QString m_error;
    std::optional<int> m_rowCount;
    int m_rowsDone = 0;
    bool m_finished = false;
};

} // namespace report
