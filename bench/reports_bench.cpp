// The reports on the large database:
//  - "Детальный отчет по рабочим" over a whole year: the statement, the layout
//    and the painting of every page to PDF, against a floor that runs the same
//    statement and draws the same texts at the same positions in one bare
//    QPainter pass over a QPdfWriter;
//  - the same report in the preview, in a process of its own so that its
//    peak memory is the report's: the statement alone, the time from its
//    start to the first page painted, and the peak resident memory after the
//    layout's end and a save to PDF from the preview;
//  - the output charts of the same year: both statements, the shaping of their
//    rows and one offscreen picture of both charts, to set beside the report's
//    first page;
//  - the month hour timesheet of every worker written through the spreadsheet
//    module, against libxlsxwriter writing the same cells directly.
#include "BenchSupport.h"
#include "ScriptedMessages.h"
#include "chart/ChartPicture.h"
#include "chartdata/OutputChartQueries.h"
#include "core/DataModule.h"
#include "db/ConnectionString.h"
#include "db/Query.h"
#include "engine/PagePainter.h"
#include "engine/ReportLayouter.h"
#include "layouts/QueryText.h"
#include "layouts/TimesheetLayout.h"
#include "layouts/WorkerDetailLayout.h"
#include "preview/LayoutProgress.h"
#include "preview/PageView.h"
#include "preview/ReportPreview.h"
#include "rows/QueryRowSource.h"
#include "spreadsheet/XlsxSpreadsheet.h"
#include "timesheet_window/MonthGrid.h"
#include "timesheet_window/TimesheetExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

constexpr int Runs = 3;
constexpr int ExportRounds = 201;

void openPeriod(db::Query& query, const QDate& from, const QDate& to)
{
    query.close();
    query.setParam(QStringLiteral("data1"), from);
    query.setParam(QStringLiteral("data2"), to);
    query.open();
}

report::PageModel layOut(const layouts::ReportLayout& layout, const db::Query& query)
{
    rows::QueryRowSource rows(query);
    report::LayoutResult result = report::ReportLayouter::layout(layout.definition(), rows);
    if (!result.ok()) {
        std::fprintf(stderr, "layout failed: %s\n", qPrintable(result.error));
        std::exit(1);
    }
    return std::move(result.pages);
}

void setUpWriter(QPdfWriter& writer, const report::PageModel& pages)
{
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     pages.orientation == report::Orientation::Landscape
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

// The floor: every text of every page at its place, one font, nothing else.
void paintBare(const report::PageModel& pages, const QString& file)
{
    QPdfWriter writer(file);
    setUpWriter(writer, pages);
    QPainter painter(&writer);
    const double k = writer.resolution() / 25.4; // device dots per millimetre
    QFont font(pages.fontFamily);
    font.setPointSizeF(8.0);
    painter.setFont(font);
    bool first = true;
    for (const report::Page& page : pages.pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const report::PageText& text : page.texts)
            painter.drawText(
                QPointF(text.rect.left(), text.rect.bottom() - text.rect.height() / 4) * k,
                text.text);
    }
}

void paintReport(const report::PageModel& pages, const QString& file)
{
    QPdfWriter writer(file);
    setUpWriter(writer, pages);
    if (!report::PagePainter::paint(pages, writer)) {
        std::fprintf(stderr, "painting failed\n");
        std::exit(1);
    }
}

// The floor of the export: the same cells and formats written with libxlsxwriter.
void writeDirectly(const db::Query& rows, int month, int year, const QString& file)
{
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* boldText = workbook_add_format(book);
    format_set_bold(boldText);
    format_set_num_format(boldText, "@");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    std::vector<int> widths(33, 0);
    const auto fit = [&widths](int column, const QString& value) {
        widths[column] = std::max(widths[column], int(value.size()));
    };
    const QString title =
        month_grid::monthNames().at(month - 1) + QLatin1Char(' ') + QString::number(year);
    worksheet_write_string(sheet, 0, 0, title.toUtf8().constData(), boldText);
    worksheet_write_string(sheet, 1, 0, "Фамилия И.О.", boldText);
    for (int day = 1; day <= 31; ++day)
        worksheet_write_number(sheet, 1, lxw_col_t(day), day, bold);
    worksheet_write_string(sheet, 1, 32, "Итого", boldText);
    fit(0, title);
    const int fio = rows.fieldIndex(QStringLiteral("fio"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString name = db::variantText(rows.valueAt(i, fio));
        worksheet_write_string(sheet, lxw_row_t(i + 2), 0, name.toUtf8().constData(), text);
        fit(0, name);
        qint64 sum = 0;
        for (int day = 1; day <= 31; ++day) {
            const int hours = db::variantInteger(
                rows.valueAt(i, rows.fieldIndex(QStringLiteral("sd%1").arg(day))), {});
            worksheet_write_number(sheet, lxw_row_t(i + 2), lxw_col_t(day), hours, nullptr);
            sum += hours;
        }
        worksheet_write_number(sheet, lxw_row_t(i + 2), 32, double(sum), nullptr);
    }
    for (int column = 0; column < 33; ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                             std::max(widths[column], 2) + 1.0, nullptr);
    if (workbook_close(book) != LXW_NO_ERROR) {
        std::fprintf(stderr, "libxlsxwriter failed\n");
        std::exit(1);
    }
}

// A whole calendar year of the workers' detail report.
struct YearReport {
    YearReport()
    {
        layout.setTitle(QStringLiteral("   Детальный отчет по рабочим за период с %1 по %2")
                            .arg(from.toString(QStringLiteral("dd.MM.yyyy")),
                                 to.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    const int year = QDate::currentDate().year() - 1;
    const QDate from{year, 1, 1};
    const QDate to{year + 1, 1, 1};
    layouts::WorkerDetailLayout layout;
};

// Paints happen in the event processing after this filter saw them.
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

struct PreviewTimes {
    double query = 0;
    double firstPage = 0;
};

// The window's path: the statement, the first page laid out, the preview
// shown and its first page painted. With `toTheEnd` the preview then lays
// the rest out and saves the whole report as PDF.
PreviewTimes openPreview(DataModule& data, const QTemporaryDir& dir, bool toTheEnd)
{
    const YearReport yearReport;
    db::Query query(data.ADO_DB, yearReport.layout.querySql());
    PreviewTimes times;
    QElapsedTimer timer;
    timer.start();
    openPeriod(query, yearReport.from, yearReport.to);
    times.query = double(timer.nsecsElapsed()) / 1e6;
    rows::QueryRowSource rows(query);
    report::LayoutRun run(yearReport.layout.definition(), rows,
                          std::make_unique<report::SpilledPageStore>());
    if (run.failed() || !report::layOutWithProgress(run, nullptr, 1)) {
        std::fprintf(stderr, "no first page: %s\n", qPrintable(run.error()));
        std::exit(1);
    }
    report::ReportPreview preview(run, yearReport.layout.previewZoom());
    PaintSeen paint;
    preview.pageView().viewport()->installEventFilter(&paint);
    preview.show();
    while (!paint.seen)
        QApplication::processEvents();
    times.firstPage = double(timer.nsecsElapsed()) / 1e6;
    if (toTheEnd) {
        while (preview.layingOut())
            QApplication::processEvents();
        if (!preview.saveReportAsPdf(dir.filePath(QStringLiteral("preview.pdf")))) {
            std::fprintf(stderr, "saving from the preview failed\n");
            std::exit(1);
        }
    }
    preview.close();
    return times;
}

// Run in a process of its own by benchPreview.
void previewInThisProcess(DataModule& data, const QTemporaryDir& dir)
{
    std::vector<double> queries;
    std::vector<double> firstPages;
    for (int run = 0; run < Runs; ++run) {
        const PreviewTimes times = openPreview(data, dir, run == Runs - 1);
        queries.push_back(times.query);
        firstPages.push_back(times.firstPage);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("query: %.0f ms\n", bench::median(queries));
    std::printf("first page: %.0f ms\n", bench::median(firstPages));
    std::printf("peak memory: %.0f MB\n", double(usage.ru_maxrss) / 1024.0);
}

// The preview's lines, from a process of its own. Linux carries the peak
// resident memory of a process over fork and exec into its child, so the
// child is started while this process is still small.
QByteArray benchPreview()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("preview")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "the preview's run failed\n");
        std::exit(1);
    }
    return child.readAllStandardOutput();
}

void benchReport(DataModule& data, const QTemporaryDir& dir)
{
    const YearReport yearReport;
    const int reportYear = yearReport.year;
    const QDate& from = yearReport.from;
    const QDate& to = yearReport.to;
    const layouts::WorkerDetailLayout& layout = yearReport.layout;
    db::Query query(data.ADO_DB, layout.querySql());
    report::PageModel pages;
    double firstPage = 0;
    const double full = bench::medianMilliseconds(Runs, [&] {
        QElapsedTimer timer;
        timer.start();
        openPeriod(query, from, to);
        pages = layOut(layout, query);
        report::PageModel first = pages;
        first.pages.resize(1);
        paintReport(first, dir.filePath(QStringLiteral("first.pdf")));
        firstPage = double(timer.nsecsElapsed()) / 1e6;
        paintReport(pages, dir.filePath(QStringLiteral("report.pdf")));
    });
    const int rowCount = query.rowCount();
    const double floor = bench::medianMilliseconds(Runs, [&] {
        openPeriod(query, from, to);
        paintBare(pages, dir.filePath(QStringLiteral("floor.pdf")));
    });
    std::printf("year: %d, rows: %d, pages: %d\n", reportYear, rowCount, int(pages.pages.size()));
    std::printf("report: %.0f ms (first page after %.0f ms), floor: %.0f ms\n", full, firstPage,
                floor);
    std::printf("report ratio: %.2f\n", full / floor);
}

void benchChart(DataModule& data)
{
    const int chartYear = QDate::currentDate().year() - 1;
    const report_period::Period year{QDate(chartYear, 1, 1), QDate(chartYear + 1, 1, 1)};
    chart_data::OutputChart chart;
    const double time = bench::medianMilliseconds(Runs, [&] {
        chart = chart_data::loadOutputChart(data.ADO_DB, year, 0);
        const QImage picture = chart_picture::image(chart);
        if (picture.isNull()) {
            std::fprintf(stderr, "no chart picture\n");
            std::exit(1);
        }
    });
    std::printf("chart: %.0f ms (%d days, %d worker bars, both statements and one picture)\n", time,
                int(chart.days.size()), int(chart.workers.size()));
}

void benchExport(DataModule& data, MessageService& messages, const QTemporaryDir& dir)
{
    // The month timesheet of every worker, last month.
    const QDate previous = QDate::currentDate().addMonths(-1);
    db::Query month(data.ADO_DB, QString::fromUtf8(layouts::sql::Timesheet));
    month.setParam(QStringLiteral("mnth"), previous.month());
    month.setParam(QStringLiteral("yea"), previous.year());
    month.open();
    const QString books = dir.filePath(QStringLiteral("books"));
    const auto module = [&] {
        // A module of its own each round, as in a new run of the program, so
        // that the workbooks of earlier rounds neither pile up in memory nor
        // lengthen the search for a free file name.
        QString saved;
        XlsxSpreadsheet sheet(messages, books, [&saved](const QString& path) {
            saved = path;
            return true;
        });
        if (!timesheet_export::run(month, previous.month(), previous.year(), sheet,
                                   [](int, int) {})) {
            std::fprintf(stderr, "no workbook\n");
            std::exit(1);
        }
        QFile::remove(saved);
    };
    const QString directFile = dir.filePath(QStringLiteral("direct.xlsx"));
    const auto direct = [&] {
        writeDirectly(month, previous.month(), previous.year(), directFile);
        QFile::remove(directFile);
    };
    // 50 to 150 ms a round: over 201 rounds the median of the rounds' ratios
    // held within ±0.07 from run to run on a busy machine.
    const std::vector<std::vector<double>> times =
        bench::interleavedTimes(ExportRounds, {module, direct});
    std::printf("timesheet: %02d.%d, workers: %d\n", previous.month(), previous.year(),
                month.rowCount());
    std::printf("export: %.1f ms, libxlsxwriter: %.1f ms (medians of %d rounds, paths "
                "interleaved)\n",
                bench::median(times[0]), bench::median(times[1]), ExportRounds);
    std::printf("export ratio: %.2f (median of the rounds' ratios)\n",
                bench::medianRatio(times[0], times[1]));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString host = QString::fromStdString(bench::requireEnv("PIECEWORK_BENCH_PGHOST"));
    ScriptedMessages messages;
    DataModule data(messages);
    data.ADO_DB.setConnectionString(db::buildConnectionString(db::builtInConnection(host)));
    data.ADO_DB.open();
    QTemporaryDir dir;

    // Either part alone with "report" or "export" as the argument.
    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (part == u"preview") {
        previewInThisProcess(data, dir);
        return messages.errors.isEmpty() ? 0 : 1;
    }
    if (part != u"export") {
        const QByteArray preview = benchPreview();
        benchReport(data, dir);
        std::fputs(preview.constData(), stdout);
        benchChart(data);
    }
    if (part != u"report")
        benchExport(data, messages, dir);
    return messages.errors.isEmpty() ? 0 : 1;
}
