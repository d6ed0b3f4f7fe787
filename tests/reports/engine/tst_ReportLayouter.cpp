/*
 * Drives ReportLayouter over small hand-built definitions and in-memory rows with columns g, h and
 * v. It checks the results through band names, the texts of named cells, positions and page
 * counts. Every band is 10 mm high and the page footer 7 mm, so each page break can be worked out
 * by hand against 270 mm of body. The cases cover nested group breaks and running totals, the
 * empty report, keeping group headers off the bottom of a page and footers off the top, page
 * headings and numbers, cancellation, binding errors, and a LayoutRun stepped in slices whose
 * pages must equal those of a one-shot layout.
 */
#include "PageInspection.h"
#include "engine/LayoutRun.h"
#include "engine/MemoryRowSource.h"
#include "engine/ReportLayouter.h"

#include <QTest>

using namespace report;
using namespace page_inspection;

class ReportLayouterTest : public QObject {
    Q_OBJECT

private slots:
    void groupsNestAndTotalsReset();
    void reportLevelGroupPrintsOnce();
    void emptyReportGivesOnePage();
    void headerNeverEndsAPage();
    void footerNeverStartsAPage();
    void innerHeaderKeepsRoomForItsFooter_data();
    void innerHeaderKeepsRoomForItsFooter();
    void everyPageHasItsHeadingAndNumber();
    void progressCanCancel();
    void wrongDefinitionFails();
    void steppedRunGivesTheFullLayoutsPages_data();
    void steppedRunGivesTheFullLayoutsPages();
    void aPageIsHandedOverOnceTheNextOneStarts();
};

namespace {

// Bands 10 mm high; the page footer leaves 270 mm of body on a portrait page.
Band band(const QString& name, std::vector<Cell> cells = {})
{
    Band b;
    b.name = name;
    b.height = 10.0;
    b.cells = std::move(cells);
    return b;
}

// A 40 × 10 mm cell at the band's left edge. The name is the key that cellTexts uses to collect
// the texts this cell printed.
Cell expressionCell(const QString& name, const QString& expression, const QString& format = {})
{
    Cell cell;
    cell.kind = CellKind::Expression;
    cell.name = name;
    cell.text = expression;
    cell.rect = QRectF(0, 0, 40, 10);
    cell.format = format;
    return cell;
}

// The header prints the field's value in a cell named after the field. The footer prints SUM(v) in
// a cell named "sum:" plus the field, so each group's total can be read back by name.
Group group(const QString& field, bool keepHeaderWithFooter = false)
{
    Group g;
    g.expression = field;
    g.header = band(QStringLiteral("header:") + field, {expressionCell(field, field)});
    g.footer = band(QStringLiteral("footer:") + field,
                    {expressionCell(QStringLiteral("sum:") + field, QStringLiteral("SUM(v)"))});
    g.keepHeaderWithFooter = keepHeaderWithFooter;
    return g;
}

// Outer group g around inner group h, with a detail line that prints v. The report footer holds
// the grand total formatted "#0.00", and a 7 mm page footer holds the page number.
ReportDefinition twoLevels()
{
    ReportDefinition d;
    d.groups = {group(QStringLiteral("g")), group(QStringLiteral("h"))};
    d.detail =
        band(QStringLiteral("detail"), {expressionCell(QStringLiteral("v"), QStringLiteral("v"))});
    d.reportFooter = {band(QStringLiteral("reportFooter"),
                           {expressionCell(QStringLiteral("total"), QStringLiteral("SUM(v)"),
                                           QStringLiteral("#0.00"))})};
    Band footer = band(QStringLiteral("pageFooter"));
    footer.height = 7.0;
    Cell number;
    number.kind = CellKind::PageNumber;
    number.name = QStringLiteral("page");
    number.rect = QRectF(150, 0, 40, 7);
    footer.cells = {number};
    d.pageFooter = footer;
    return d;
}

// n rows of group (g, h) with v = 1.
QList<QVariantList> rows(const QString& g, const QString& h, int n)
{
    QList<QVariantList> result;
    for (int i = 0; i < n; ++i)
        result << QVariantList{g, h, 1};
    return result;
}

// Lays the definition out over rows with columns g, h and v, in that order, using a comma decimal
// separator.
LayoutResult layOut(const ReportDefinition& definition, QList<QVariantList> data)
{
    MemoryRowSource source({QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("v")},
                           std::move(data));
    LayoutOptions options;
    options.decimalSeparator = QLatin1Char(',');
    return ReportLayouter::layout(definition, source, options);
}

// Groups of uneven length over several pages, so that breaks fall at every
// kind of band.
QList<QVariantList> unevenGroups()
{
    QList<QVariantList> result;
    // g changes every 61 rows and h every 7, so G0 to G4 and H0 to H42. Because 61 is not a
    // multiple of 7, an h value such as H8 spans a g boundary and must still start a new inner
    // group there. v cycles through 0 to 4.
    for (int i = 0; i < 300; ++i)
        result << QVariantList{QStringLiteral("G%1").arg(i / 61), QStringLiteral("H%1").arg(i / 7),
                               i % 5};
    return result;
}

// Everything a page holds, one line per item, for comparisons that show the difference.
QStringList everything(const Page& page)
{
    QStringList lines;
    const auto rect = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Fills, then lines, then texts, then bands, each list in page order. A QCOMPARE of two such
    // lists points to the first item that differs.
    for (const PageFill& fill : page.fills)
        lines << QStringLiteral("fill %1 %2").arg(rect(fill.rect), fill.color.name());
    for (const PageLine& line : page.lines)
        lines << QStringLiteral("line %1,%2-%3,%4 %5 %6 %7")
                     .arg(line.line.x1())
                     .arg(line.line.y1())
                     .arg(line.line.x2())
                     .arg(line.line.y2())
                     .arg(line.color.name())
                     .arg(line.width)
                     .arg(int(line.style));
    for (const PageText& text : page.texts)
        lines << QStringLiteral("text %1 %2 %3 %4 %5")
                     .arg(rect(text.rect), text.text)
                     .arg(text.style)
                     .arg(int(text.align))
                     .arg(text.cell);
    for (const PlacedBand& band : page.bands)
        lines << QStringLiteral("band %1 %2 %3").arg(band.name).arg(band.top).arg(band.height);
    return lines;
}

} // namespace

// Sums of v per inner group: A/x gives 1+2 = 3, A/y gives 4, and B/x gives 8. Per outer group: A
// gives 7 and B gives 8. The grand total is 15, printed "15,00".
void ReportLayouterTest::groupsNestAndTotalsReset()
{
    const LayoutResult result =
        layOut(twoLevels(), {
                                {QStringLiteral("A"), QStringLiteral("x"), 1},
                                {QStringLiteral("A"), QStringLiteral("x"), 2},
                                {QStringLiteral("A"), QStringLiteral("y"), 4},
                                {QStringLiteral("B"), QStringLiteral("x"), 8},
                            });
    QVERIFY(result.ok());
    QCOMPARE(result.pages.pages.size(), size_t(1));
    QCOMPARE(bandNames(result.pages.pages[0]),
             QStringList({"header:g", "header:h", "detail", "detail", "footer:h", "header:h",
                          "detail", "footer:h", "footer:g", "header:g", "header:h", "detail",
                          "footer:h", "footer:g", "reportFooter", "pageFooter"}));
    // The same inner value under a new outer value starts a new inner group.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("h")), QStringList({"x", "y", "x"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("sum:h")), QStringList({"3", "4", "8"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("sum:g")), QStringList({"7", "8"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("total")), QStringList({"15,00"}));
}

void ReportLayouterTest::reportLevelGroupPrintsOnce()
{
    ReportDefinition d = twoLevels();
    // An empty group expression wraps all rows in a single group, so its header and footer print
    // once each. The footer sums all five rows.
    d.groups = {group(QString())};
    d.groups[0].header.name = QStringLiteral("header:report");
    d.groups[0].header.cells.clear();
    d.groups[0].footer.name = QStringLiteral("footer:report");
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("x"), 3) +
                                              rows(QStringLiteral("B"), QStringLiteral("y"), 2));
    QVERIFY(result.ok());
    QCOMPARE(bandNames(result.pages.pages[0]),
             QStringList({"header:report", "detail", "detail", "detail", "detail", "detail",
                          "footer:report", "reportFooter", "pageFooter"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("sum:")), QStringList({"5"}));
}

void ReportLayouterTest::emptyReportGivesOnePage()
{
    ReportDefinition d = twoLevels();
    d.reportHeader = {band(QStringLiteral("reportHeader"))};
    d.pageHeader = band(QStringLiteral("pageHeader"));
    // With no rows, no group bands print, but the report header, page header and footers still
    // make one page. The total prints as zero in its format.
    const LayoutResult result = layOut(d, {});
    QVERIFY(result.ok());
    QCOMPARE(result.pages.pages.size(), size_t(1));
    QCOMPARE(bandNames(result.pages.pages[0]),
             QStringList({"reportHeader", "pageHeader", "reportFooter", "pageFooter"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("total")), QStringList({"0,00"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("page")), QStringList({"1"}));
}

void ReportLayouterTest::headerNeverEndsAPage()
{
    // Group A takes 10 + 24 × 10 + 10 = 260 of the 270 mm: B's header would
    // fit alone at the bottom, but not with its first line.
    ReportDefinition d = twoLevels();
    d.groups = {group(QStringLiteral("h"))};
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("A"), 24) +
                                              rows(QStringLiteral("B"), QStringLiteral("B"), 3));
    QVERIFY(result.ok());
    QCOMPARE(result.pages.pages.size(), size_t(2));
    QCOMPARE(bandNames(result.pages.pages[0]).mid(24),
             QStringList({"detail", "footer:h", "pageFooter"}));
    QCOMPARE(bandNames(result.pages.pages[1]).first(), QStringLiteral("header:h"));
    // B's header was moved whole to page 2, so it sits at the top of that page's body, 10 mm down.
    QCOMPARE(result.pages.pages[1].bands.front().top, 10.0);
    QCOMPARE(cellTexts(result.pages.pages[1], QStringLiteral("h")), QStringList({"B"}));
}

void ReportLayouterTest::footerNeverStartsAPage()
{
    // The header and 26 lines fill the 270 mm exactly; the footer would not
    // fit, so the last line goes over with it.
    ReportDefinition d = twoLevels();
    d.groups = {group(QStringLiteral("h"))};
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("A"), 26));
    QVERIFY(result.ok());
    QCOMPARE(result.pages.pages.size(), size_t(2));
    QCOMPARE(bandNames(result.pages.pages[0]).count(QStringLiteral("detail")), 25);
    QCOMPARE(bandNames(result.pages.pages[1]),
             QStringList({"detail", "footer:h", "reportFooter", "pageFooter"}));
    // Both pages belong to one group, so its total covers all 26 rows and prints once.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("sum:h")), QStringList({"26"}));
}

void ReportLayouterTest::innerHeaderKeepsRoomForItsFooter_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("headerPage");

    // Kept: header, first line and footer need 30 mm, more than the 20 mm left, so B's header
    // starts page 2. Free: the header and first line need only 20 mm, so the header stays on page
    // 1.
    QTest::newRow("kept with its footer") << true << 1;
    QTest::newRow("free") << false << 0;
}

void ReportLayouterTest::innerHeaderKeepsRoomForItsFooter()
{
    QFETCH(bool, keep);
    QFETCH(int, headerPage);

    // Group A leaves 20 mm: room for B's header and first line, not its footer.
    ReportDefinition d = twoLevels();
    d.groups = {group(QStringLiteral("h"), keep)};
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("A"), 23) +
                                              rows(QStringLiteral("B"), QStringLiteral("B"), 3));
    QVERIFY(result.ok());
    for (int page = 0; page < int(result.pages.pages.size()); ++page) {
        const QStringList headers = cellTexts(result.pages.pages[page], QStringLiteral("h"));
        if (headers.contains(QStringLiteral("B")))
            QCOMPARE(page, headerPage);
    }
    // Each group header prints once, even though its group continues onto another page.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("h")), QStringList({"A", "B"}));
}

void ReportLayouterTest::everyPageHasItsHeadingAndNumber()
{
    ReportDefinition d = twoLevels();
    // Without groups, page 1 holds 25 detail lines. Later pages hold 26, so 25 + 26 + 26 leaves 23
    // lines and the report footer for page 4.
    d.groups.clear();
    d.reportHeader = {band(QStringLiteral("reportHeader"))};
    d.pageHeader = band(QStringLiteral("pageHeader"));
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("A"), 100));
    QVERIFY(result.ok());
    // 25 lines on the first page (report header and heading above), 26 after.
    QCOMPARE(result.pages.pages.size(), size_t(4));
    QStringList numbers;
    int lines = 0;
    for (const Page& page : result.pages.pages) {
        const QStringList names = bandNames(page);
        QCOMPARE(names.count(QStringLiteral("pageHeader")), 1);
        QCOMPARE(names.last(), QStringLiteral("pageFooter"));
        // The 7 mm page footer sits at the foot of the body on every page, 297 − 10 − 7 = 280 mm
        // down.
        QCOMPARE(page.bands.back().top, 297.0 - 10.0 - 7.0);
        lines += names.count(QStringLiteral("detail"));
        numbers << cellTexts(page, QStringLiteral("page"));
    }
    QCOMPARE(lines, 100);
    QCOMPARE(bandNames(result.pages.pages[0]).first(), QStringLiteral("reportHeader"));
    QCOMPARE(bandNames(result.pages.pages[1]).first(), QStringLiteral("pageHeader"));
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4"}));
}

void ReportLayouterTest::progressCanCancel()
{
    MemoryRowSource source({QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("v")},
                           rows(QStringLiteral("A"), QStringLiteral("A"), 1000));
    QList<int> calls;
    LayoutOptions options;
    options.progressInterval = 100;
    // Records each call's row count, with an extra -1 if the row total is not reported as 1000.
    // Returning false once 300 rows are done asks the layouter to stop.
    options.progress = [&](int done, std::optional<int> total) {
        calls << done;
        if (total != 1000)
            calls << -1;
        return done < 300;
    };
    const LayoutResult result = ReportLayouter::layout(twoLevels(), source, options);
    QCOMPARE(result.status, LayoutResult::Status::Cancelled);
    // Calls come every 100 rows, and none follow the call that returned false.
    QCOMPARE(calls, QList<int>({100, 200, 300}));
}

void ReportLayouterTest::wrongDefinitionFails()
{
    ReportDefinition d = twoLevels();
    // The rows have no summa column, so binding fails before any page is laid out.
    d.detail.cells.push_back(expressionCell(QStringLiteral("bad"), QStringLiteral("summa*2")));
    const LayoutResult result = layOut(d, rows(QStringLiteral("A"), QStringLiteral("A"), 1));
    QCOMPARE(result.status, LayoutResult::Status::Failed);
    QVERIFY2(result.error.contains(QStringLiteral("summa")), qPrintable(result.error));
    QVERIFY(result.pages.pages.empty());
}

void ReportLayouterTest::steppedRunGivesTheFullLayoutsPages_data()
{
    QTest::addColumn<int>("rowsPerStep");
    QTest::addColumn<bool>("spilled");
    QTest::newRow("row by row, in memory") << 1 << false;
    QTest::newRow("row by row, spilled to a file") << 1 << true;
    QTest::newRow("7 rows a step, spilled") << 7 << true;
    QTest::newRow("all at once, spilled") << 100000 << true;
}

// A preview lays the report out in slices and keeps its pages in a file; its
// pages must be those of the layout in one go, in the same order.
void ReportLayouterTest::steppedRunGivesTheFullLayoutsPages()
{
    QFETCH(int, rowsPerStep);
    QFETCH(bool, spilled);
    const LayoutResult full = layOut(twoLevels(), unevenGroups());
    QVERIFY(full.pages.pages.size() > 10);

    MemoryRowSource source({QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("v")},
                           unevenGroups());
    std::unique_ptr<PageStore> store;
    if (spilled)
        store = std::make_unique<SpilledPageStore>();
    else
        store = std::make_unique<MemoryPageStore>();
    LayoutRun run(twoLevels(), source, std::move(store), QLatin1Char(','));
    QVERIFY(!run.failed());
    int steps = 0;
    while (!run.finished()) {
        run.step(rowsPerStep);
        ++steps;
    }
    QCOMPARE(run.rowsDone(), 300);
    // Ceiling of 300 / rowsPerStep. For example, 7 rows a step takes (300 + 6) / 7 = 43 steps, and
    // 100000 takes a single step.
    QCOMPARE(steps, (300 + rowsPerStep - 1) / rowsPerStep);
    QCOMPARE(run.pages().count(), int(full.pages.pages.size()));
    for (int page = 0; page < run.pages().count(); ++page)
        QCOMPARE(everything(run.pages().page(page)), everything(full.pages.pages[size_t(page)]));
    // The full page model, as well as the pages read one by one from the store, must match the
    // one-shot layout.
    const PageModel whole = run.wholeReport();
    QCOMPARE(whole.pages.size(), full.pages.pages.size());
    QCOMPARE(everything(whole.pages.back()), everything(full.pages.pages.back()));
}

void ReportLayouterTest::aPageIsHandedOverOnceTheNextOneStarts()
{
    MemoryRowSource source({QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("v")},
                           unevenGroups());
    LayoutRun run(twoLevels(), source, std::make_unique<SpilledPageStore>(), QLatin1Char(','));
    // A single row leaves page 1 unfinished, so the store has no pages yet.
    run.step(1);
    QCOMPARE(run.pages().count(), 0);
    run.stepToPage(1, 1);
    QCOMPARE(run.pages().count(), 1);
    QVERIFY(!run.finished());
    // The first page's footer numbers it, so it was finished before it was handed over.
    QCOMPARE(cellTexts(run.pages().page(0), QStringLiteral("page")), QStringList{"1"});
    // Page 1 holds at most 27 bands of 10 mm, so it is handed over within the first few dozen
    // rows, not at the end of the data.
    QVERIFY(run.rowsDone() < 30);
}

QTEST_GUILESS_MAIN(ReportLayouterTest)
#include "tst_ReportLayouter.moc"
