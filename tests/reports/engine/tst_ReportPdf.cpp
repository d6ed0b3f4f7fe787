/*
 * Renders two report layouts to PDF through renderReport and checks the pages that pdftotext
 * extracts from the file. printedPages paints the rows into a temporary PDF and lays the same rows
 * out again with ReportLayouter to learn the model's page count. It then splits pdftotext's output
 * at form feeds, so each list item is one printed page. Each test compares that page count with
 * the model's and looks for titles, totals, headings and page numbers on particular pages;
 * runHostTool must be able to start pdftotext.
 */
#include "HostTool.h"
#include "LayoutFixtures.h"
#include "PageInspection.h"
#include "engine/ReportOutput.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;
using namespace layout_fixtures;

class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void workersReportReadsBackPageByPage();
    void timesheetRepeatsItsHeading();
};

namespace {

// Paints the layout over the rows into a PDF and reads its pages back as text.
QStringList printedPages(const layouts::ReportLayout& layout, QList<QVariantList> rows,
                         int* modelPages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        MemoryRowSource source(resultColumns(layout.querySql()), rows);
        LayoutOptions options;
        // The expected texts below, such as "25,500" and "999,00", rely on this comma, and the
        // model layout further down uses the same.
        options.decimalSeparator = QLatin1Char(',');
        QString error;
        if (renderReport(layout.definition(), source, writer, options, &error) !=
            LayoutResult::Status::Done) {
            qWarning() << error;
            // modelPages keeps the caller's value, so a failed render shows up in the test as a
            // page count of 0.
            return {};
        }
    }
    // The model layout gets its own source and options, built like the render's, so its page count
    // comes from the same input.
    MemoryRowSource source(resultColumns(layout.querySql()), rows);
    LayoutOptions options;
    options.decimalSeparator = QLatin1Char(',');
    *modelPages =
        int(ReportLayouter::layout(layout.definition(), source, options).pages.pages.size());

    // "-layout" keeps the columns of a line apart with runs of spaces, which the " +" in the
    // tests' patterns match; "-" sends the text to standard output.
    const HostToolRun pdftotext =
        runHostTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), hostPath(file), QStringLiteral("-")}, 30000);
    if (!pdftotext.succeeded())
        return {};
    // pdftotext ends each page with a form feed, so the split leaves an empty item after the last
    // page, which is removed below.
    QStringList pages = QString::fromUtf8(pdftotext.output).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString lastLine(const QString& page)
{
    // The page number is the last line with text on a page, so whitespace-only lines at the end
    // are dropped before it is taken.
    QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

void ReportPdfTest::workersReportReadsBackPageByPage()
{
    layouts::WorkersReportLayout layout;
    layout.setTitle(QStringLiteral("   Отчет по рабочим за период с 01.03.2021 по 01.04.2021"));
    // fio, kolvo, summa, vid, nom, naimen, color
    QList<QVariantList> rows;
    // 12 workers, each with three products, and each product with one painting row and one welding
    // row: 72 rows in all.
    for (int worker = 1; worker <= 12; ++worker) {
        const QString fio = QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'));
        for (const char* product : {"Рама", "Стойка", "Щит"}) {
            // The test expects a row with 0 in the sixth field and 0 as color to print as "Готовая
            // продукция" with "(грунт)", and the welding row with 1 and 1015 to print as
            // "Заготовки" with "(RAL: 1015)".
            rows << QVariantList{fio, 10.0, 25.5, "Покраска", QString::fromUtf8(product), 0, 1};
            rows << QVariantList{fio, 4.0, 2.25, "Сварка", QString::fromUtf8(product), 1, 1015};
        }
    }
    int modelPages = 0;
    const QStringList pages = printedPages(layout, rows, &modelPages);
    QVERIFY(modelPages >= 2);
    QCOMPARE(pages.size(), modelPages);

    QVERIFY(pages.first().contains(
        QStringLiteral("Отчет по рабочим за период с 01.03.2021 по 01.04.2021")));
    QVERIFY(pages.first().contains(QStringLiteral("Работник 01")));
    static const QRegularExpression primerLine(
        QStringLiteral("Готовая продукция +Покраска +\\(грунт\\) +10 +25,500"));
    static const QRegularExpression ralLine(
        QStringLiteral("Заготовки +Сварка +\\(RAL: 1015\\) +4 +2,250"));
    QVERIFY(primerLine.match(pages.first()).hasMatch());
    QVERIFY(ralLine.match(pages.first()).hasMatch());
    // The product footer: 14 pieces, 27,750; the worker's: 3 × 27,75.
    QVERIFY(QRegularExpression(QStringLiteral("14 +27,750")).match(pages.first()).hasMatch());
    QVERIFY(pages.first().contains(QStringLiteral("83,25")));

    // Each page must end with its own 1-based number: "1" on the first page, "2" on the second,
    // and so on.
    for (int p = 0; p < pages.size(); ++p)
        QCOMPARE(lastLine(pages[p]), QString::number(p + 1));
    // The title is printed on the first page only.
    QVERIFY(!pages.last().contains(QStringLiteral("Отчет по рабочим за период")));
    // The grand total is 12 workers × 83,25 = 999,00, printed after the last worker.
    QVERIFY(QRegularExpression(QStringLiteral("Итого: +999,00")).match(pages.last()).hasMatch());
    QVERIFY(pages.last().contains(QStringLiteral("Работник 12")));
}

void ReportPdfTest::timesheetRepeatsItsHeading()
{
    layouts::TimesheetLayout layout;
    layout.setTitle(QStringLiteral("Март 2021 г."));
    QList<QVariantList> rows;
    for (int worker = 1; worker <= 50; ++worker) {
        QVariantList row{QStringLiteral("Работник %1").arg(worker, 2, 10, QLatin1Char('0'))};
        // Days 7, 14, 21 and 28 get 0 hours and the other 27 of the 31 days get 8, which gives 216
        // for each worker.
        for (int day = 1; day <= 31; ++day)
            row << (day % 7 == 0 ? 0 : 8);
        rows << row;
    }
    int modelPages = 0;
    const QStringList pages = printedPages(layout, rows, &modelPages);
    // 50 workers fill exactly two pages, and the heading pattern must match on both of them.
    QCOMPARE(modelPages, 2);
    QCOMPARE(pages.size(), 2);
    // ".*" lets days 4 to 28 stand between the two ends without spelling them out; "Итого" must
    // follow day 31.
    static const QRegularExpression heading(
        QStringLiteral("Март 2021 г\\. +1 +2 +3 .* 29 +30 +31 +Итого"));
    for (const QString& page : pages)
        QVERIFY2(heading.match(page).hasMatch(), qPrintable(page.left(400)));
    // 27 working days of 8 hours.
    QVERIFY(
        QRegularExpression(QStringLiteral("Работник 01 +8 +8 .* 216")).match(pages[0]).hasMatch());
    QVERIFY(pages[1].contains(QStringLiteral("Работник 50")));
    // Worker 50 is on the second page only, so the break falls before the last worker.
    QVERIFY(!pages[0].contains(QStringLiteral("Работник 50")));
}

QTEST_MAIN(ReportPdfTest)
#include "tst_ReportPdf.moc"
