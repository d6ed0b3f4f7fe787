/*
 * Lays a banded report out over a row source a slice at a time. LayoutRun owns the page store and
 * the format, and lends both to a BoundLayout. BoundLayout binds every band and group key to the
 * source's field names, then keeps the read position, the page being filled and its vertical
 * cursor between calls. Each row is printed only after the next one is read, so its closing groups
 * are known. start() must succeed before step(), and the BoundLayout is dropped once finished.
 */
#include "engine/LayoutRun.h"

#include "BoundBand.h"

namespace report {

namespace {

// Slack for rounding in the fit tests, so a band that ends exactly on the bottom line still fits.
constexpr double Tolerance = 1e-6; // millimetres

using Row = std::vector<Value>;

} // namespace

// The definition bound to the source's fields and the state between two steps.
class BoundLayout {
public:
    BoundLayout(ReportDefinition definition, RowSource& rows, PageModel& format, PageStore& store,
                QChar decimalSeparator)
        : m_definition(std::move(definition))
        , m_rows(rows)
        , m_format(format)
        , m_store(store)
        , m_decimalSeparator(decimalSeparator)
    {
    }

    [[nodiscard]] bool start(QString* error);
    // Lays out up to `rows` rows; the number laid out, fewer once the source is at its end.
    int step(int rows);
    [[nodiscard]] bool finished() const { return m_finished; }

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
    void layOutCurrent();
    void finish();
    void printRow(const Row& row, int opening, int closing, bool last);
    void place(BoundBand& band, const Row& row);
    void startPage();
    void finishPage();
    [[nodiscard]] std::vector<BoundBand*> allBands();

    const ReportDefinition m_definition; // the bands point into it
    RowSource& m_rows;
    PageModel& m_format;
    PageStore& m_store;
    const QChar m_decimalSeparator;
    QStringList m_fields;

    std::vector<BoundBand> m_reportHeader;
    std::optional<BoundBand> m_pageHeader;
    std::vector<BoundGroup> m_groups;
    BoundBand m_detail;
    std::vector<BoundBand> m_reportFooter;
    std::optional<BoundBand> m_pageFooter;
    std::vector<BoundBand*> m_allBands;

    Page m_page; // the page being filled
    int m_pageNumber = 0;
    // One empty value per field; bands placed before any row, or when the source has none, see it.
    Row m_noRow;
    const Row* m_row = nullptr; // the row the page bands see
    // Top of the next band, in millimetres from the page top; m_bottom is the lowest a body band
    // may reach, above the page footer.
    double m_y = 0.0;
    double m_bottom = 0.0;
    // Whether a band other than the report and page headers is on this page; while false no band
    // forces a break, so an oversized band still goes onto a fresh page.
    bool m_bodyOnPage = false;

    // A row is printed once the next one is read, to know which groups it closes.
    Row m_current;
    Row m_next;
    std::vector<Value> m_currentKeys;
    bool m_haveCurrent = false;
    // The outermost group level whose header the current row opens: 0 for the first row, then the
    // level that closed on the previous row.
    int m_opening = 0;
    int m_done = 0;
    bool m_finished = false;
};

// The format gets the page size before binding, and m_bottom needs the bound page footer, so the
// order matters. Example: portrait A4 297 mm, margin 10, page footer 8 gives m_bottom 279. The
// first page starts before any row is read, so its headers see m_noRow.
bool BoundLayout::start(QString* error)
{
    m_fields = m_rows.fieldNames();
    m_format.orientation = m_definition.orientation;
    m_format.pageSize = m_definition.pageSize();
    if (!bind(error))
        return false;
    m_allBands = allBands();
    m_bottom = m_format.pageSize.height() - m_definition.margin -
               (m_pageFooter ? m_pageFooter->height() : 0.0);

    m_noRow.resize(m_fields.size());
    m_row = &m_noRow;
    startPage();

    m_haveCurrent = readRow(m_current);
    if (m_haveCurrent)
        m_currentKeys = keys(m_current);
    return true;
}

// finish() runs in the call that lays out the last row, or in the first call when the source is
// empty; later calls return 0.
int BoundLayout::step(int rows)
{
    int done = 0;
    while (m_haveCurrent && done < rows) {
        layOutCurrent();
        ++done;
    }
    if (!m_haveCurrent && !m_finished)
        finish();
    return done;
}

void BoundLayout::layOutCurrent()
{
    const int groupCount = int(m_groups.size());
    const bool haveNext = readRow(m_next);
    std::vector<Value> nextKeys;
    // closing is the outermost level whose key changes; deeper levels close with it. With no next
    // row it stays 0 and every group closes; with equal keys throughout it is groupCount. Example:
    // keys [A,1] then [A,2] give 1, so the inner footer prints now and the inner header opens the
    // next row.
    int closing = 0;
    if (haveNext) {
        nextKeys = keys(m_next);
        closing = groupCount;
        for (int level = 0; level < groupCount; ++level) {
            if (!m_currentKeys[level].sameAs(nextKeys[level])) {
                closing = level;
                break;
            }
        }
    }

    // Totals take the row in before it prints, so footers printed with it include it; bands placed
    // on a break see this row.
    m_row = &m_current;
    for (BoundBand* band : m_allBands)
        band->accumulate(m_current, m_decimalSeparator);
    printRow(m_current, m_opening, closing, !haveNext);

    m_opening = closing;
    // After the swap m_next holds the row just printed, which finish() relies on.
    std::swap(m_current, m_next);
    m_currentKeys = std::move(nextKeys);
    m_haveCurrent = haveNext;
    ++m_done;
}

void BoundLayout::finish()
{
    // With no rows printRow never ran, so the report footer is placed here alone; group bands and
    // the detail never print.
    if (m_done == 0) {
        for (BoundBand& band : m_reportFooter)
            place(band, m_noRow);
    } else {
        m_row = &m_next; // the last row printed, swapped there by the loop
    }
    finishPage();
    m_finished = true;
}

// Binds in print order and stops at the first failure; bands may add styles to the format's shared
// list. A group with a blank expression keeps no key.
bool BoundLayout::bind(QString* error)
{
    std::vector<TextStyle>& styles = m_format.styles;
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

bool BoundLayout::readRow(Row& row)
{
    if (!m_rows.next())
        return false;
    row.resize(m_fields.size());
    for (int i = 0; i < int(row.size()); ++i)
        row[i] = Value::fromVariant(m_rows.value(i));
    return true;
}

std::vector<Value> BoundLayout::keys(const Row& row) const
{
    std::vector<Value> result;
    result.reserve(m_groups.size());
    const EvalContext context{&row, nullptr, m_decimalSeparator};
    for (const BoundGroup& group : m_groups)
        result.push_back(group.key ? group.key->evaluate(context) : Value());
    return result;
}

// Prints the headers from level opening inwards, the detail, the footers from
// the innermost out to level closing, and after the last row the report
// footer. The whole run moves to a new page when it does not fit, so that no
// header ends a page and no footer starts one.
void BoundLayout::printRow(const Row& row, int opening, int closing, bool last)
{
    const int groupCount = int(m_groups.size());
    // A kept group opening here also counts its footer when it does not close yet; closing footers
    // are counted below. Example: detail 5, header 6, kept footer 7, no close: need 18, and at m_y
    // 265 with m_bottom 279 the run moves to a new page.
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
    // A page holding only headers is not broken: that would only add another page of headers.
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

// Breaks before the band when it would cross m_bottom on a page with body. Resetting totals right
// after printing makes each SUM() count the rows since that band last printed.
void BoundLayout::place(BoundBand& band, const Row& row)
{
    if (m_bodyOnPage && m_y + band.height() > m_bottom + Tolerance) {
        finishPage();
        startPage();
    }
    band.put(m_page, QPointF(m_definition.margin, m_y), m_definition.contentWidth(), m_pageNumber,
             row, m_decimalSeparator);
    band.resetTotals();
    m_y += band.height();
    m_bodyOnPage = true;
}

// m_bodyOnPage is cleared before the headers so place() cannot break while placing them, and again
// after because place() sets it.
void BoundLayout::startPage()
{
    m_page = Page();
    ++m_pageNumber;
    m_y = m_definition.margin;
    m_bodyOnPage = false;
    if (m_pageNumber == 1) {
        for (BoundBand& band : m_reportHeader)
            place(band, *m_row);
    }
    if (m_pageHeader)
        place(*m_pageHeader, *m_row);
    m_bodyOnPage = false;
}

// The page footer sits at a fixed spot above the bottom margin, whatever m_y is; startPage()
// replaces the moved-from m_page.
void BoundLayout::finishPage()
{
    if (m_pageFooter) {
        const double top =
            m_format.pageSize.height() - m_definition.margin - m_pageFooter->height();
        m_pageFooter->put(m_page, QPointF(m_definition.margin, top), m_definition.contentWidth(),
                          m_pageNumber, *m_row, m_decimalSeparator);
        m_pageFooter->resetTotals();
    }
    m_store.add(std::move(m_page));
}

// Pointers into the band vectors, so this is built only after bind() has sized them.
std::vector<BoundBand*> BoundLayout::allBands()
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

// m_format and m_store are declared before m_layout, so they exist when BoundLayout keeps
// references to them.
LayoutRun::LayoutRun(ReportDefinition definition, RowSource& rows, std::unique_ptr<PageStore> store,
                     QChar decimalSeparator)
    : m_store(std::move(store))
    , m_rowCount(rows.rowCount())
{
    m_layout = std::make_unique<BoundLayout>(std::move(definition), rows, m_format, *m_store,
                                             decimalSeparator);
    // failed() tests m_error, so the fixed message keeps a failure visible when bind left none;
    // marking the run finished makes step() do nothing.
    if (!m_layout->start(&m_error)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Ошибка в описании отчета");
        m_layout.reset();
        m_finished = true;
    }
}

LayoutRun::~LayoutRun() = default;

void LayoutRun::step(int rows)
{
    if (m_finished)
        return;
    m_rowsDone += m_layout->step(rows);
    if (m_layout->finished()) {
        m_finished = true;
        m_layout.reset(); // the bound definition is no longer needed
    }
}

// A page reaches the store only once the next starts or the run ends, so every counted page is
// complete.
void LayoutRun::stepToPage(int pages, int rowsPerStep)
{
    while (!m_finished && m_store->count() < pages)
        step(rowsPerStep);
}

// Copies the format, then every stored page; a SpilledPageStore reads each back from its file.
PageModel LayoutRun::wholeReport()
{
    while (!m_finished)
        step(1000);
    PageModel model = m_format;
    model.pages.reserve(m_store->count());
    for (int i = 0; i < m_store->count(); ++i)
        model.pages.push_back(m_store->page(i));
    return model;
}

} // namespace report
