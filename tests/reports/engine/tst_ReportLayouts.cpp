/*
 * Checks report layouts end to end. Each test builds a layout from the fixtures and feeds it rows
 * whose values follow the column order of that layout's statement. It then inspects the laid-out
 * pages through the band names, cell texts, rectangles and lines that the page-inspection helpers
 * expose. Expected totals are worked out by hand from a few rows or, in the page-break tests,
 * summed while the rows are generated, so they hold however the rows split across pages. The
 * page-break tests hold every page to two rules: a page never ends on a group header and never
 * starts on a group footer.
 */
#include "LayoutFixtures.h"
#include "PageInspection.h"

#include <QTest>

using namespace report;
using namespace page_inspection;
using namespace layout_fixtures;

class ReportLayoutsTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheColumnsOfItsStatement();
    void emptyResultPrintsOnePage_data();
    void emptyResultPrintsOnePage();
    void workerWithTwoProducts();
    void prizeAndWorkerTotal();
    void productTotals();
    void requisitionGroupsAndProductColumn();
    void timesheetHeadingOnEveryPage();
    void pageBreaksKeepGroupsTogether();
    void pageBreaksInsideGroupsKeepTheRules();
    void readingNoteStandsOnEveryPage();
};

namespace {

// Returns the first text on the page whose cell name matches, or nullptr; the pointer points into
// page.texts and stays valid only while that page lives.
const report::PageText* textNamed(const Page& page, const QString& cell)
{
    for (const report::PageText& text : page.texts) {
        if (text.cell == cell)
            return &text;
    }
    return nullptr;
}

// Like textNamed but matches on the printed text, which finds static headings that have no cell
// name of interest.
const report::PageText* textReading(const Page& page, const QString& value)
{
    for (const report::PageText& text : page.texts) {
        if (text.text == value)
            return &text;
    }
    return nullptr;
}

} // namespace

// The row fixtures in the other tests list their values in exactly this column order, so a change
// to a statement's column list must be matched in those rows.
void ReportLayoutsTest::readsTheColumnsOfItsStatement()
{
    QCOMPARE(resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
             QStringList({"fio", "kolvo", "summa", "vid", "nom", "naimen", "color"}));
    QCOMPARE(resultColumns(QString::fromUtf8(layouts::RequisitionDetailLayout::QuerySql)),
             QStringList({"marka", "vid", "naimen", "nom", "kolvo", "brk", "summa", "color", "mass",
                          "s_number"}));
}

// Each row names a form, the label that must carry the title, and whether the page is landscape.
void ReportLayoutsTest::emptyResultPrintsOnePage_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("landscape");

    QTest::newRow("TForm15") << "TForm15"
                             << "QRLabel33" << true;
    QTest::newRow("TForm16") << "TForm16"
                             << "QRLabel1" << false;
    QTest::newRow("TForm17") << "TForm17"
                             << "QRLabel1" << false;
    QTest::newRow("TForm20") << "TForm20"
                             << "QRLabel1" << false;
    QTest::newRow("TForm21") << "TForm21"
                             << "QRLabel1" << false;
    QTest::newRow("TForm25") << "TForm25"
                             << "QRLabel1" << false;
}

// With no rows each form must still print exactly one page holding the title and page number but
// no detail band.
void ReportLayoutsTest::emptyResultPrintsOnePage()
{
    QFETCH(QString, form);
    QFETCH(QString, label);
    QFETCH(bool, landscape);

    std::unique_ptr<layouts::ReportLayout> layout = layoutNamed(form);
    QVERIFY(layout);
    QCOMPARE(layout->titleLabelName(), label);
    // The leading spaces are part of the title, so the label must keep its text verbatim.
    layout->setTitle(QStringLiteral("   Заголовок за период"));
    ReportDefinition definition = layout->definition();
    const Cell* title = definition.findCell(label);
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("   Заголовок за период"));

    // Every column a band names must be one the statement returns.
    const LayoutResult result = layOut(*layout, {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.pages.pages.size(), size_t(1));
    const Page& page = result.pages.pages[0];
    QVERIFY(!bandNames(page).contains(QStringLiteral("detail")));
    QCOMPARE(cellTexts(page, label), QStringList({"   Заголовок за период"}));
    QCOMPARE(cellTexts(page, QStringLiteral("PAGENUMBER")), QStringList({"1"}));
    // 210 by 297 is the A4 sheet, turned on its side for landscape forms.
    QCOMPARE(result.pages.pageSize, landscape ? QSizeF(297, 210) : QSizeF(210, 297));
    // Landscape forms preview as a whole page, portrait ones at page width.
    QCOMPARE(layout->previewZoom(), landscape ? PreviewZoom::WholePage : PreviewZoom::PageWidth);
}

// Two workers, the first with two products, where "Рама" holds two lines; this exercises nesting
// of the fio and nom groups and the three levels of sums.
void ReportLayoutsTest::workerWithTwoProducts()
{
    // fio, kolvo, summa, vid, nom, naimen, color
    const LayoutResult result = layOut(layouts::WorkersReportLayout(),
                                       {
                                           {"Иванов И.И.", 10.0, 25.5, "Покраска", "Рама", 0, 0},
                                           {"Иванов И.И.", 5.0, 12.25, "Сварка", "Рама", 1, 1},
                                           {"Иванов И.И.", 3.0, 7.0, "Покраска", "Стойка", 0, 7},
                                           {"Петров П.П.", 2.0, 1.0005, "Сборка", "Рама", 0, 0},
                                       });
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Each nom group closes before its fio group, and the report footer comes after the last
    // worker but before the page footer.
    QCOMPARE(bandNames(result.pages),
             QStringList({"reportHeader", "spacer", "header:fio", "header:nom", "detail", "detail",
                          "footer:nom", "header:nom", "detail", "footer:nom", "footer:fio",
                          "header:fio", "header:nom", "detail", "footer:nom", "footer:fio",
                          "reportFooter", "pageFooter", "|"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nom")),
             QStringList({"Рама", "Стойка", "Рама"}));
    // The kind follows naimen: 0 prints "Готовая продукция", 1 prints "Заготовки".
    QCOMPARE(
        cellTexts(result.pages, QStringLiteral("kind")),
        QStringList({"Готовая продукция", "Заготовки", "Готовая продукция", "Готовая продукция"}));
    // As expected here, color 0 prints a blank, color 1 prints " (грунт)" and color 7 prints "
    // (RAL: 7)".
    QCOMPARE(cellTexts(result.pages, QStringLiteral("colorNote")),
             QStringList({" ", " (грунт)", " (RAL: 7)", " "}));
    // Line sums print with three decimals, so 1.0005 becomes "1,001".
    QCOMPARE(cellTexts(result.pages, QStringLiteral("summa")),
             QStringList({"25,500", "12,250", "7,000", "1,001"}));
    // Product totals: 10 + 5 = 15 for the first "Рама", then 3 and 2.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomKolvo")), QStringList({"15", "3", "2"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomSumma")),
             QStringList({"37,750", "7,000", "1,001"}));
    // Worker sums use two decimals: 37.75 + 7.0 = 44.75, and 1.0005 prints as "1,00" although the
    // line above showed "1,001".
    QCOMPARE(cellTexts(result.pages, QStringLiteral("fioSumma")), QStringList({"44,75", "1,00"}));
    // 44.75 + 1.0005 = 45.7505, printed as "45,75".
    QCOMPARE(cellTexts(result.pages, QStringLiteral("totalSumma")), QStringList({"45,75"}));
}

// One worker with a prize on one line; the prize is summed for the worker and added to the
// worker's earnings but left out of the grand totals.
void ReportLayoutsTest::prizeAndWorkerTotal()
{
    // fio, marka, vid, naimen, kolvo, brk, summa, color, s_prize
    const LayoutResult result =
        layOut(layouts::WorkerDetailLayout(),
               {
                   {"Сидоров", "М-1", "Покраска", 0, 12.0, 2, 100.0, 0, 10.0},
                   {"Сидоров", "М-2", "Сварка", 1, 5.0, 1, 50.5, 3, 0.0},
               });
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Page& page = result.pages.pages[0];
    QCOMPARE(cellTexts(page, QStringLiteral("s_prize")), QStringList({"10,00", "0,00"}));
    QCOMPARE(cellTexts(page, QStringLiteral("summa")), QStringList({"100,00", "50,50"}));
    QCOMPARE(cellTexts(page, QStringLiteral("color")), QStringList({"0", "3"}));
    // Worker totals: brk 2 + 1 = 3, kolvo 12 + 5 = 17, summa 100 + 50.5 = 150.50, prize 10 + 0 =
    // 10.
    QCOMPARE(cellTexts(page, QStringLiteral("fioBrk")), QStringList({"3"}));
    QCOMPARE(cellTexts(page, QStringLiteral("fioKolvo")), QStringList({"17"}));
    QCOMPARE(cellTexts(page, QStringLiteral("fioSumma")), QStringList({"150,50"}));
    QCOMPARE(cellTexts(page, QStringLiteral("fioPrize")), QStringList({"10,00"}));
    // Earned is the worker sum plus the prize: 150.50 + 10.00 = 160.50.
    QCOMPARE(cellTexts(page, QStringLiteral("fioEarned")), QStringList({"160,50"}));
    // The grand sum is 150.50 without the prize; "10,00" appears only in the line's prize and the
    // worker's prize total, so a grand prize total would make the count three.
    QCOMPARE(cellTexts(page, QStringLiteral("totalSumma")), QStringList({"150,50"}));
    QCOMPARE(cellTexts(page, QStringLiteral("totalBrk")), QStringList({"3"}));
    // No prize among the grand totals.
    QCOMPARE(allTexts(page).count(QStringLiteral("10,00")), 2);

    // The prize stands under "Премия"; "Итог:" under the sum and the prize.
    const report::PageText* heading = textReading(page, QStringLiteral("Премия"));
    const report::PageText* prize = textNamed(page, QStringLiteral("s_prize"));
    const report::PageText* sum = textNamed(page, QStringLiteral("summa"));
    const report::PageText* earned = textNamed(page, QStringLiteral("fioEarned"));
    QVERIFY(heading && prize && sum && earned && textReading(page, QStringLiteral("Итог:")));
    // Prize cells align left with their heading, and the earned total spans from the sum column to
    // the prize column's right edge, below the prize total.
    QCOMPARE(prize->rect.left(), heading->rect.left());
    QCOMPARE(earned->rect.left(), sum->rect.left());
    QCOMPARE(earned->rect.right(), prize->rect.right());
    QVERIFY(earned->rect.top() > textNamed(page, QStringLiteral("fioPrize"))->rect.bottom());
}

// Two "Рама" lines and one "Стойка" line give one product group each, with mass and quantity
// summed per product and over the report.
void ReportLayoutsTest::productTotals()
{
    // kolvo, vid, nom, naimen, color, mass
    const LayoutResult result =
        layOut(layouts::ProductsReportLayout(), {
                                                    {10.0, "Покраска", "Рама", 0, 0, 12.5},
                                                    {4.0, "Покраска", "Рама", 1, 0, 0.75},
                                                    {3.0, "Сварка", "Стойка", 0, 2, 1.2},
                                                });
    QVERIFY2(result.ok(), qPrintable(result.error));
    // 12.5 + 0.75 = 13.25 for "Рама"; "Стойка" has only 1.2.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomMass")), QStringList({"13,25", "1,2"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomKolvo")), QStringList({"14", "3"}));
    // The grand mass is 12.5 + 0.75 + 1.2 = 14.45, printed as "14" with no decimals, while the
    // quantity total is 10 + 4 + 3 = 17.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("totalMass")), QStringList({"14"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("totalKolvo")), QStringList({"17"}));
    QCOMPARE(cellTexts(result.pages, QStringLiteral("colorNote")),
             QStringList({" ", " ", " (RAL: 2)"}));
}

// Rows group by s_number: "З-1" holds the first two rows and "З-2" the third, and every line shows
// its product in the nom column.
void ReportLayoutsTest::requisitionGroupsAndProductColumn()
{
    // marka, vid, naimen, nom, kolvo, brk, summa, color, mass, s_number
    const LayoutResult result =
        layOut(layouts::RequisitionDetailLayout(),
               {
                   {"М-1", "Покраска", 0, "Рама", 10.0, 1, 20.0, 0, 2.5, "З-1"},
                   {"М-2", "Сварка", 0, "Стойка", 4.0, 0, 8.0005, 1, 1.0, "З-1"},
                   {"М-1", "Покраска", 1, "Рама", 2.0, 2, 3.0, 0, 1.25, "З-2"},
               });
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Page& page = result.pages.pages[0];
    QCOMPARE(cellTexts(page, QStringLiteral("s_number")), QStringList({"З-1", "З-2"}));
    QCOMPARE(cellTexts(page, QStringLiteral("nom")), QStringList({"Рама", "Стойка", "Рама"}));
    // 8.0005 prints as "8,001" on its line, but the group sum 20 + 8.0005 prints as "28,00" with
    // two decimals.
    QCOMPARE(cellTexts(page, QStringLiteral("summa")), QStringList({"20,000", "8,001", "3,000"}));
    // Group mass 2.5 + 1.0 = 3.50, group brk 1 + 0 = 1; the second group holds only its own row.
    QCOMPARE(cellTexts(page, QStringLiteral("groupMass")), QStringList({"3,50", "1,25"}));
    QCOMPARE(cellTexts(page, QStringLiteral("groupSumma")), QStringList({"28,00", "3,00"}));
    QCOMPARE(cellTexts(page, QStringLiteral("groupBrk")), QStringList({"1", "2"}));
    QCOMPARE(cellTexts(page, QStringLiteral("totalMass")), QStringList({"4,75"}));
    QCOMPARE(cellTexts(page, QStringLiteral("totalKolvo")), QStringList({"16"}));
    // Grand totals: mass 3.5 + 1.25 = 4.75, kolvo 10 + 4 + 2 = 16, summa 31.0005 shown as "31,00".
    QCOMPARE(cellTexts(page, QStringLiteral("totalSumma")), QStringList({"31,00"}));

    const report::PageText* heading = textReading(page, QStringLiteral("Номенкл."));
    QVERIFY(heading);
    // The nom column and the group mass total both sit under the "Номенкл." heading.
    QCOMPARE(textNamed(page, QStringLiteral("nom"))->rect.left(), heading->rect.left());
    QCOMPARE(textNamed(page, QStringLiteral("groupMass"))->rect.left(), heading->rect.left());
}

// Sixty workers with 31 day values each fill two pages; the page header with the title, the day
// headings and the page number must repeat on each page.
void ReportLayoutsTest::timesheetHeadingOnEveryPage()
{
    layouts::TimesheetLayout layout;
    // The layout starts with a default title, which setTitle replaces.
    QCOMPARE(layout.title(), QStringLiteral("Данные за:"));
    layout.setTitle(QStringLiteral("Март 2021 г."));
    QList<QVariantList> rows;
    for (int worker = 1; worker <= 60; ++worker) {
        // Worker numbers are zero-padded to two digits, giving "Работник 01" to "Работник 60".
        QVariantList row{QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'))};
        // Days 1 to 30 cycle through day % 9, so every ninth day is 0, and day 31 is always 0.
        for (int day = 1; day <= 31; ++day)
            row << (day <= 30 ? day % 9 : 0);
        rows << row;
    }
    const LayoutResult result = layOut(layout, rows);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.pages.pages.size(), size_t(2));

    int lines = 0;
    for (int p = 0; p < 2; ++p) {
        const Page& page = result.pages.pages[p];
        QCOMPARE(page.bands.front().name, QStringLiteral("pageHeader"));
        // The page header is placed at a top of 10.0 on every page, not only on the first.
        QCOMPARE(page.bands.front().top, 10.0);
        QCOMPARE(cellTexts(page, QStringLiteral("QRLabel33")), QStringList({"Март 2021 г."}));
        const QStringList texts = allTexts(page);
        QVERIFY(texts.contains(QStringLiteral("31")) && texts.contains(QStringLiteral("Итого")));
        QCOMPARE(cellTexts(page, QStringLiteral("PAGENUMBER")),
                 QStringList({QString::number(p + 1)}));

        // Besides each detail band, one more band counts toward the dotted lines.
        const int bands = int(bandNames(page).count(QStringLiteral("detail"))) + 1;
        lines += bands - 1;
        const auto dotted = std::count_if(page.lines.begin(), page.lines.end(),
                                          [](const PageLine& l) { return l.style == Qt::DotLine; });
        // Each counted band draws 32 dotted lines, so the count tells whether any row lost its
        // rules at a page break.
        QCOMPARE(int(dotted), 32 * bands);
    }
    // All 60 workers appear once across the two pages.
    QCOMPARE(lines, 60);
    // Day 31 past the end of the month prints its zero; the total is bold.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("sd31")).first(), QStringLiteral("0"));
    // Per row: days 1 to 8, 10 to 17 and 19 to 26 each give 1 + … + 8 = 36, and days 28 to 30 give
    // 1 + 2 + 3, so 3 × 36 + 6 = 114.
    const report::PageText* total = textNamed(result.pages.pages[0], QStringLiteral("total"));
    QVERIFY(total);
    QCOMPARE(total->text, QStringLiteral("114")); // 3 × (1 + … + 8) + 1 + 2 + 3
    QVERIFY(result.pages.styles[total->style].bold);
    QCOMPARE(total->align, Align::Center);
}

// The checks run on the band names of each page, so they cover wherever the breaks fall.
void ReportLayoutsTest::pageBreaksKeepGroupsTogether()
{
    // Workers with one to nine lines over one or two products, so that group
    // bands fall at every height of the page somewhere in the report.
    QList<QVariantList> rows;
    for (int worker = 1; worker <= 60; ++worker) {
        const QString fio = QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'));
        // worker * 7 % 9 + 1 ranges over 1 to 9, e.g. worker 1 gets 8 lines and worker 2 gets 6.
        const int lines = worker * 7 % 9 + 1;
        for (int line = 0; line < lines; ++line) {
            // The first half of the lines go to "Рама" and the rest to "Щит"; with one line, lines
            // / 2 is 0, so that worker has only "Щит".
            const QString product =
                line < lines / 2 ? QStringLiteral("Рама") : QStringLiteral("Щит");
            rows << QVariantList{fio, 1.0, 2.0, QStringLiteral("Сварка"), product, 0, 0};
        }
    }
    const LayoutResult result = layOut(layouts::WorkersReportLayout(), rows);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // At least three pages, so the checks see a middle page with no report header or report
    // footer.
    QVERIFY(result.pages.pages.size() >= 3);

    for (int p = 0; p < int(result.pages.pages.size()); ++p) {
        QStringList body = bandNames(result.pages.pages[p]);
        QCOMPARE(body.takeLast(), QStringLiteral("pageFooter"));
        // Only the first page starts with the report header and its spacer, which would otherwise
        // make body.first() a header.
        if (p == 0)
            body = body.mid(2); // the report header and its spacer
        // A page never ends on a group header and never starts on a group footer or the report
        // footer.
        QVERIFY2(!body.last().startsWith(QStringLiteral("header:")), qPrintable(body.join(' ')));
        QVERIFY2(!body.first().startsWith(QStringLiteral("footer:")), qPrintable(body.join(' ')));
        QVERIFY(body.first() != QStringLiteral("reportFooter"));
        // A product header on this page has its footer on this page too.
        const qsizetype lastHeader = body.lastIndexOf(QStringLiteral("header:nom"));
        // Only the last product header on the page needs checking: every earlier one is followed
        // by that later header, which comes after its footer.
        if (lastHeader >= 0)
            QVERIFY2(body.indexOf(QStringLiteral("footer:nom"), lastHeader) > lastHeader,
                     qPrintable(body.join(' ')));
    }
    // Every row has summa 2.0, so the grand total is twice the row count with two decimals.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("totalSumma")),
             QStringList({QString::number(rows.size() * 2) + QStringLiteral(",00")}));
}

// Products longer than a page and workers whose products run over a page
// break, so that pages end inside a product and inside a worker.
void ReportLayoutsTest::pageBreaksInsideGroupsKeepTheRules()
{
    // A product run: one worker's lines for one product, listed in print order so that each
    // worker's products stay consecutive.
    struct Product {
        QString fio;
        QString nom;
        int lines;
    };
    // 80 lines of "Рама" run past a page, and the three 30-line products of the second worker make
    // that worker run past a page.
    std::vector<Product> products{{QStringLiteral("Андреев А.А."), QStringLiteral("Рама"), 80},
                                  {QStringLiteral("Андреев А.А."), QStringLiteral("Щит"), 3},
                                  {QStringLiteral("Борисов Б.Б."), QStringLiteral("Рама"), 30},
                                  {QStringLiteral("Борисов Б.Б."), QStringLiteral("Стойка"), 30},
                                  {QStringLiteral("Борисов Б.Б."), QStringLiteral("Щит"), 30}};
    for (int worker = 1; worker <= 20; ++worker) {
        const QString fio = QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'));
        // Worker 1 gets 5 % 13 + 1 = 6 lines of "Рама" and 3 % 7 + 1 = 4 of "Щит"; the ranges are
        // 1 to 13 and 1 to 7.
        products.push_back({fio, QStringLiteral("Рама"), worker * 5 % 13 + 1});
        products.push_back({fio, QStringLiteral("Щит"), worker * 3 % 7 + 1});
    }

    QList<QVariantList> rows;
    QStringList operations;
    QStringList productQuantities;
    QStringList productSums;
    QStringList workerSums;
    double workerSum = 0.0;
    double total = 0.0;
    for (size_t p = 0; p < products.size(); ++p) {
        int quantity = 0;
        double sum = 0.0;
        for (int line = 0; line < products[p].lines; ++line) {
            const QString operation = QStringLiteral("Операция %1").arg(operations.size() + 1);
            // kolvo cycles 1, 2, 3, 4 over the running line count and summa is a quarter of it, so
            // sums stay exact in binary.
            const int kolvo = int(operations.size() % 4) + 1;
            const double summa = kolvo * 0.25;
            rows << QVariantList{
                products[p].fio, double(kolvo), summa, operation, products[p].nom, 0, 0};
            operations << operation;
            quantity += kolvo;
            sum += summa;
        }
        productQuantities << QString::number(quantity);
        // Product sums are formatted with three decimals and worker and grand sums with two,
        // matching how the layout prints each level, with a comma separator.
        productSums << QString::number(sum, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
        workerSum += sum;
        total += sum;
        // The worker sum closes when the next product belongs to another worker or the list ends;
        // this relies on each worker's products being consecutive.
        if (p + 1 == products.size() || products[p + 1].fio != products[p].fio) {
            workerSums
                << QString::number(workerSum, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            workerSum = 0.0;
        }
    }

    const layouts::WorkersReportLayout layout;
    const ReportDefinition definition = layout.definition();
    const LayoutResult result = layOut(layout, rows);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const std::vector<Page>& pages = result.pages.pages;

    bool breakInsideProduct = false;
    bool breakInsideWorker = false;
    for (int p = 0; p < int(pages.size()); ++p) {
        const Page& page = pages[p];
        std::vector<PlacedBand> body = page.bands;
        QCOMPARE(body.back().name, QStringLiteral("pageFooter"));
        // The page footer's top is the lowest point any body band may reach.
        const double bottom = body.back().top;
        body.pop_back();
        if (p == 0)
            body.erase(body.begin(), body.begin() + 2); // the report header and its spacer
        QVERIFY(!body.empty());
        const QString context =
            QStringLiteral("page %1: %2").arg(p + 1).arg(bandNames(page).join(QLatin1Char(' ')));
        QVERIFY2(!body.back().name.startsWith(QLatin1String("header:")), qPrintable(context));
        QVERIFY2(!body.front().name.startsWith(QLatin1String("footer:")), qPrintable(context));
        QVERIFY2(body.front().name != u"reportFooter", qPrintable(context));
        // The last body band must end above the page footer; 1e-6 allows for floating-point error
        // in the placed positions.
        QVERIFY2(body.back().top + body.back().height <= bottom + 1e-6, qPrintable(context));
        // A product header leaves room for a line and the product's footer.
        for (const PlacedBand& band : body) {
            // groups[1] is the product group here; its header must leave room below for one detail
            // band and that group's footer.
            if (band.name == u"header:nom")
                QVERIFY2(band.top + band.height + definition.detail.height +
                                 definition.groups[1].footer.height <=
                             bottom + 1e-6,
                         qPrintable(context));
        }
        if (p > 0) {
            // A later page starting on a detail line means a product was split, and one starting
            // on a product header means a worker was split; both must happen somewhere.
            breakInsideProduct |= body.front().name == u"detail";
            breakInsideWorker |= body.front().name == u"header:nom";
        }
        QCOMPARE(cellTexts(page, QStringLiteral("PAGENUMBER")),
                 QStringList{QString::number(p + 1)});
    }
    QVERIFY(breakInsideProduct);
    QVERIFY(breakInsideWorker);

    // Every line once, in order, and every sum over its whole group.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("vid")), operations);
    // Because the expected lists were built from every generated row, these comparisons show that
    // no line is lost or repeated at a break and that each group's total covers its lines on every
    // page.
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomKolvo")), productQuantities);
    QCOMPARE(cellTexts(result.pages, QStringLiteral("nomSumma")), productSums);
    QCOMPARE(cellTexts(result.pages, QStringLiteral("fioSumma")), workerSums);
    QCOMPARE(
        cellTexts(result.pages, QStringLiteral("totalSumma")),
        QStringList{QString::number(total, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))});
}

// Runs the class's slots without a GUI application; the moc include supplies the Q_OBJECT code for
// the class defined in this file.
QTEST_GUILESS_MAIN(ReportLayoutsTest)
#include "tst_ReportLayouts.moc"

// A report read on a standby says on each page how far its data reaches,
// beside the page number, and lays out the same pages as without the note.
void ReportLayoutsTest::readingNoteStandsOnEveryPage()
{
    const QString note =
        QStringLiteral("Данные резервного сервера: учтены изменения по 13.12.2026 19:20:05");
    // Even with no rows every form must print the note once on its single page.
    for (const char* form : {"TForm15", "TForm16", "TForm17", "TForm20", "TForm21", "TForm25"}) {
        const std::unique_ptr<layouts::ReportLayout> layout = layoutNamed(QLatin1String(form));
        const LayoutResult result = layOut(*layout, {}, note);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(cellTexts(result.pages, QStringLiteral("ReadingNote")), QStringList{note});
    }

    QList<QVariantList> rows;
    // Sixty workers with four lines each give at least three pages.
    for (int worker = 1; worker <= 60; ++worker) {
        const QString fio = QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'));
        for (int line = 0; line < 4; ++line)
            rows << QVariantList{fio, 1.0, 2.0, QStringLiteral("Сварка"), QStringLiteral("Рама"),
                                 0,   0};
    }
    const LayoutResult plain = layOut(layouts::WorkersReportLayout(), rows);
    const LayoutResult noted = layOut(layouts::WorkersReportLayout(), rows, note);
    QVERIFY(noted.pages.pages.size() >= 3);
    // The note must not change the layout: same page count and the same bands on every page, so it
    // takes no space from the body.
    QCOMPARE(noted.pages.pages.size(), plain.pages.pages.size());
    QVERIFY(cellTexts(plain.pages, QStringLiteral("ReadingNote")).isEmpty());
    for (size_t p = 0; p < noted.pages.pages.size(); ++p) {
        const Page& page = noted.pages.pages[p];
        QCOMPARE(cellTexts(page, QStringLiteral("ReadingNote")), QStringList{note});
        QCOMPARE(cellTexts(page, QStringLiteral("PAGENUMBER")),
                 QStringList{QString::number(p + 1)});
        QCOMPARE(bandNames(page), bandNames(plain.pages.pages[p]));
    }
}
