#include "engine/ReportLayouter.h"

#include "BoundBand.h"

namespace report {

namespace {

constexpr double Tolerance = 1e-6; // millimetres

using Row = std::vector<Value>;

class LayoutRun {
public:
    LayoutRun(const ReportDefinition& definition, RowSource& rows, const LayoutOptions& options)
        : m_definition(definition)
        , m_rows(rows)
        , m_options(options)
    {
    }

    LayoutResult run();

private:
    struct BoundGroup {
        std::optional<Expression> key; // none: one group for the whole report
        BoundBand header;
        BoundBand footer;
        bool keepHeaderWithFooter = false;
    };

    [[nodiscard]] bool bind(QString* error);
    [[nodiscard]] bool readRow(Row& row);
    [[nodiscard]] std::vector<Value> keys(const Row& row) const;
    void printRow(const Row& row, int opening, int closing, bool last);
    void place(BoundBand& band, const Row& row);
    void startPage();
    void finishPage();
    [[nodiscard]] std::vector<BoundBand*> allBands();
    std::vector<BoundBand*> m_allBands;

    const ReportDefinition& m_definition;
    RowSource& m_rows;
    const LayoutOptions& m_options;
    QStringList m_fields;

    std::vector<BoundBand> m_reportHeader;
    std::optional<BoundBand> m_pageHeader;
    std::vector<BoundGroup> m_groups;
    BoundBand m_detail;
    std::vector<BoundBand> m_reportFooter;
    std::optional<BoundBand> m_pageFooter;

    PageModel m_model;
    const Row* m_row = nullptr; // the row the page bands see
    double m_y = 0.0;
    double m_bottom = 0.0;
    bool m_bodyOnPage = false;
};

LayoutResult LayoutRun::run()
{
    LayoutResult result;
    m_fields = m_rows.fieldNames();
    m_model.orientation = m_definition.orientation;
    m_model.pageSize = m_definition.pageSize();
    if (!bind(&result.error)) {
        result.status = LayoutResult::Status::Failed;
        return result;
    }
    m_allBands = allBands();
    m_bottom = m_model.pageSize.height() - m_definition.margin -
               (m_pageFooter ? m_pageFooter->height() : 0.0);

    const Row noRow(m_fields.size());
    m_row = &noRow;
    startPage();

    Row current;
    Row next;
    bool haveCurrent = readRow(current);
    std::vector<Value> currentKeys = haveCurrent ? keys(current) : std::vector<Value>();
    const int groupCount = int(m_groups.size());
    const std::optional<int> total = m_rows.rowCount();
    int opening = 0;
    int done = 0;
    while (haveCurrent) {
        const bool haveNext = readRow(next);
        std::vector<Value> nextKeys;
        int closing = 0;
        if (haveNext) {
            nextKeys = keys(next);
            closing = groupCount;
            for (int level = 0; level < groupCount; ++level) {
                if (!currentKeys[level].sameAs(nextKeys[level])) {
                    closing = level;
                    break;
                }
            }
        }

        m_row = &current;
        for (BoundBand* band : m_allBands)
            band->accumulate(current, m_options.decimalSeparator);
        printRow(current, opening, closing, !haveNext);

        opening = closing;
        std::swap(current, next);
        currentKeys = std::move(nextKeys);
        haveCurrent = haveNext;
        ++done;
        if (m_options.progress && m_options.progressInterval > 0 &&
            done % m_options.progressInterval == 0 && !m_options.progress(done, total)) {
            result.status = LayoutResult::Status::Cancelled;
            return result;
        }
    }
    if (done == 0) {
        for (BoundBand& band : m_reportFooter)
            place(band, noRow);
    } else {
        m_row = &next; // the last row printed, swapped there by the loop
    }
    finishPage();
    result.pages = std::move(m_model);
    return result;
}

bool LayoutRun::bind(QString* error)
{
    std::vector<TextStyle>& styles = m_model.styles;
    m_reportHeader.resize(m_definition.reportHeader.size());
    for (size_t i = 0; i < m_reportHeader.size(); ++i) {
        if (!m_reportHeader[i].bind(m_definition.reportHeader[i], m_fields, styles, error))
            return false;
    }
    if (m_definition.pageHeader) {
        m_pageHeader.emplace();
        if (!m_pageHeader->bind(*m_definition.pageHeader, m_fields, styles, error))
            return false;
    }
    m_groups.resize(m_definition.groups.size());
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const Group& group = m_definition.groups[i];
        BoundGroup& bound = m_groups[i];
        if (!group.expression.trimmed().isEmpty()) {
            bound.key = Expression::parse(group.expression, error);
            if (!bound.key || !bound.key->bind(m_fields, error))
                return false;
        }
        bound.keepHeaderWithFooter = group.keepHeaderWithFooter;
        if (!bound.header.bind(group.header, m_fields, styles, error) ||
            !bound.footer.bind(group.footer, m_fields, styles, error))
            return false;
    }
    if (!m_detail.bind(m_definition.detail, m_fields, styles, error))
        return false;
    m_reportFooter.resize(m_definition.reportFooter.size());
    for (size_t i = 0; i < m_reportFooter.size(); ++i) {
        if (!m_reportFooter[i].bind(m_definition.reportFooter[i], m_fields, styles, error))
            return false;
    }
    if (m_definition.pageFooter) {
        m_pageFooter.emplace();
        if (!m_pageFooter->bind(*m_definition.pageFooter, m_fields, styles, error))
            return false;
    }
    return true;
}

bool LayoutRun::readRow(Row& row)
{
    if (!m_rows.next())
        return false;
    row.resize(m_fields.size());
    for (int i = 0; i < int(row.size()); ++i)
        row[i] = Value::fromVariant(m_rows.value(i));
    return true;
}

std::vector<Value> LayoutRun::keys(const Row& row) const
{
    std::vector<Value> result;
    result.reserve(m_groups.size());
    const EvalContext context{&row, nullptr, m_options.decimalSeparator};
    for (const BoundGroup& group : m_groups)
        result.push_back(group.key ? group.key->evaluate(context) : Value());
    return result;
}

// Prints the headers from level opening inwards, the detail, the footers from
// the innermost out to level closing, and after the last row the report
// footer. The whole run moves to a new page when it does not fit, so that no
// header ends a page and no footer starts one.
void LayoutRun::printRow(const Row& row, int opening, int closing, bool last)
{
    const int groupCount = int(m_groups.size());
    double need = m_detail.height();
    for (int level = opening; level < groupCount; ++level) {
        need += m_groups[level].header.height();
        if (m_groups[level].keepHeaderWithFooter && level < closing)
            need += m_groups[level].footer.height();
    }
    for (int level = closing; level < groupCount; ++level)
        need += m_groups[level].footer.height();
    if (last) {
        for (const BoundBand& band : m_reportFooter)
            need += band.height();
    }
    if (m_bodyOnPage && m_y + need > m_bottom + Tolerance) {
        finishPage();
        startPage();
    }

    for (int level = opening; level < groupCount; ++level)
        place(m_groups[level].header, row);
    place(m_detail, row);
    for (int level = groupCount - 1; level >= closing; --level)
        place(m_groups[level].footer, row);
    if (last) {
        for (BoundBand& band : m_reportFooter)
            place(band, row);
    }
}

void LayoutRun::place(BoundBand& band, const Row& row)
{
    if (m_bodyOnPage && m_y + band.height() > m_bottom + Tolerance) {
        finishPage();
        startPage();
    }
    band.put(m_model.pages.back(), QPointF(m_definition.margin, m_y), m_definition.contentWidth(),
             int(m_model.pages.size()), row, m_options.decimalSeparator);
    band.resetTotals();
    m_y += band.height();
    m_bodyOnPage = true;
}

void LayoutRun::startPage()
{
    m_model.pages.emplace_back();
    m_y = m_definition.margin;
    m_bodyOnPage = false;
    if (m_model.pages.size() == 1) {
        for (BoundBand& band : m_reportHeader)
            place(band, *m_row);
    }
    if (m_pageHeader)
        place(*m_pageHeader, *m_row);
    m_bodyOnPage = false;
}

void LayoutRun::finishPage()
{
    if (!m_pageFooter)
        return;
    const double top = m_model.pageSize.height() - m_definition.margin - m_pageFooter->height();
    m_pageFooter->put(m_model.pages.back(), QPointF(m_definition.margin, top),
                      m_definition.contentWidth(), int(m_model.pages.size()), *m_row,
                      m_options.decimalSeparator);
    m_pageFooter->resetTotals();
}

std::vector<BoundBand*> LayoutRun::allBands()
{
    std::vector<BoundBand*> bands;
    for (BoundBand& band : m_reportHeader)
        bands.push_back(&band);
    if (m_pageHeader)
        bands.push_back(&*m_pageHeader);
    for (BoundGroup& group : m_groups) {
        bands.push_back(&group.header);
        bands.push_back(&group.footer);
    }
    bands.push_back(&m_detail);
    for (BoundBand& band : m_reportFooter)
        bands.push_back(&band);
    if (m_pageFooter)
        bands.push_back(&*m_pageFooter);
    return bands;
}

} // namespace

LayoutResult ReportLayouter::layout(const ReportDefinition& definition, RowSource& rows,
                                    const LayoutOptions& options)
{
    return LayoutRun(definition, rows, options).run();
}

} // namespace report
