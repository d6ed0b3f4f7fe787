/*
 * Tests the chart window opened by the report window's "Диаграмма" button, using six records
 * around March 2024. The app's clock is fixed at 10 April 2024, and a fresh TestApp and prepared
 * ReportWindow are built before every test. openChart swaps the showing of the window for a
 * callback, so every check on the chart window runs inside that callback. The tests cover bar
 * values per kind, empty periods, a separate report session, pictures, PNG and PDF saving, failed
 * saves, agreement with the workers report and printing. Helpers read the first bar set, the
 * bar-end labels, exact colour counts, and PDF text through pdftotext.
 */
#include "HostTool.h"
#include "PageInspection.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "chart/ChartPicture.h"
#include "chart/OutputChartWindow.h"
#include "chart/OutputCharts.h"
#include "core/DataModule.h"
#include "db/ConnectionString.h"
#include "reports/ReportWindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

QList<qreal> barValues(QChartView* view)
{
    // Takes the first bar series of the chart and only its first set. Without either, the list
    // comes back empty.
    const auto series = view->chart()->series();
    for (QAbstractSeries* one : series)
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(one)) {
            QList<qreal> values;
            const QBarSet* set = bars->barSets().value(0);
            for (int i = 0; set && i < set->count(); ++i)
                values << set->at(i);
            return values;
        }
    return {};
}

// The texts at the ends of a chart's bars, from the bottom up.
QList<QGraphicsSimpleTextItem*> barEndLabels(const QChart& chart)
{
    QList<QGraphicsSimpleTextItem*> labels;
    // Labels are the chart's direct child items that are simple text items. Sorting by y, largest
    // first, puts the bottom bar first.
    for (QGraphicsItem* item : chart.childItems())
        if (auto* label = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            labels << label;
    std::sort(labels.begin(), labels.end(),
              [](const auto* a, const auto* b) { return a->pos().y() > b->pos().y(); });
    return labels;
}

// Keeps only the days that have output.
QList<qreal> nonZero(const QList<qreal>& values)
{
    QList<qreal> kept;
    for (qreal value : values)
        if (value != 0)
            kept << value;
    return kept;
}

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted;
    return count;
}

QString pdfText(const QString& file)
{
    // pdftotext writes the text to standard output, given as "-"; a failed run yields an empty
    // string.
    const HostToolRun pdftotext =
        runHostTool(QStringLiteral("pdftotext"), {hostPath(file), QStringLiteral("-")}, 30000);
    return pdftotext.succeeded() ? QString::fromUtf8(pdftotext.output) : QString();
}

} // namespace

// "Диаграмма" of the report window over March 2024 of a small workshop: what
// the charts show for each kind, an empty period, printing and saving.
class TestOutputChartWindow : public QObject {
    Q_OBJECT

    // Presses "Диаграмма" and runs `look` on the chart window instead of showing it;
    // an error while the charts load leaves no window to look at.
    void openChart(const std::function<void(OutputChartWindow&)>& look)
    {
        bool shown = false;
        // The hook is replaced before every press, so each openChart call sees only its own look.
        m_window->setShowChart([&](OutputChartWindow& window) {
            shown = true;
            look(window);
        });
        m_window->Button8->click();
        // On failure the first error's text explains why; value(0) gives an empty one when there
        // is none.
        QVERIFY2(shown, qPrintable(m_app->messages.errors.value(0).text));
    }

private slots:
    void initTestCase()
    {
        // Once per case; the inserted rows are shared by every test.
        m_admin.reset();
        // w_id, o_id (1 finished goods, 2 blanks), i_id, cena, kol_vo, brak, data
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, o_id, i_id, cena, kol_vo, brak, data, smena, "
            "color, prize, time, ok) values "
            "(101, 1, 1, 2.5, 10, 1, '2024-03-01', 1, 0, 0, 8, 'ok')," // first day: in
            "(101, 2, 2, 4.0, 6, 0, '2024-03-15', 1, 1, 0, 8, 'ok'),"
            "(101, 2, 2, 4.0, 2, 0, '2024-03-16', 2, 5, 0, 8, 'ok'),"
            "(102, 1, 1, 2.5, 4, 0, '2024-03-31', 1, 7, 0, 8, 'no'),"    // last day: in
            "(102, 2, 2, 4.0, 3, 1, '2024-04-01', 1, 0, 0, 8, 'no'),"    // end date: out
            "(101, 1, 1, 2.5, 100, 0, '2024-02-29', 1, 0, 0, 8, 'ok')"); // before: out
    }

    void init()
    {
        // With the clock at 10 April 2024 the report window defaults to 01.03.2024–01.04.2024,
        // which the tests that set no dates rely on.
        m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        m_app->connectAsSys();
        m_window = std::make_unique<ReportWindow>(m_app->context);
        // Called before any use of the window.
        m_window->prepare();
    }
    void cleanup()
    {
        m_window.reset();
        m_app.reset();
    }

    void chartsFollowThePeriodAndTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qreal>>("dayMoney");    // the days with output, in order
        QTest::addColumn<QList<qreal>>("workerMoney"); // from the bottom bar up
        QTest::addColumn<QString>("title");
        // 01.03: 9 × 2.5; 15.03: 6 × 4; 16.03: 2 × 4; 31.03: 4 × 2.5.
        QTest::newRow("all") << 0 << QList<qreal>{22.5, 24, 8, 10} << QList<qreal>{10, 54.5}
                             << "вся продукция";
        // Only operation 1: 22.5 for worker 101 and 10 for worker 102.
        QTest::newRow("finished goods")
            << 1 << QList<qreal>{22.5, 10} << QList<qreal>{10, 22.5} << "готовая продукция";
        // Worker 102's only blank is on the end date, so worker 101's 24 + 8 = 32 stands alone.
        QTest::newRow("blanks") << 2 << QList<qreal>{24, 8} << QList<qreal>{32} << "заготовки";
    }
    void chartsFollowThePeriodAndTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QList<qreal>, dayMoney);
        QFETCH(QList<qreal>, workerMoney);
        QFETCH(QString, title);
        QRadioButton* radios[] = {m_window->RadioAll, m_window->RadioFinished,
                                  m_window->RadioBlanks};
        // The kind index picks the matching radio button.
        radios[kind]->setChecked(true);
        openChart([&](OutputChartWindow& chart) {
            QCOMPARE(chart.TitleLabel->text(),
                     "Выработка за период с 01.03.2024 по 01.04.2024, " + title);
            QVERIFY(!chart.NoOutputNote->isVisibleTo(&chart));
            const QList<qreal> days = barValues(chart.DayChartView);
            // One bar for each of March's 31 days, with zeros where there is no output.
            QCOMPARE(days.size(), 31);
            QCOMPARE(nonZero(days), dayMoney);
            QCOMPARE(barValues(chart.WorkerChartView), workerMoney);
        });
    }

    void anEmptyPeriodShowsEmptyChartsAndANote_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("days");
        // January 2023 has 31 days and no records, so there are 31 zero bars.
        QTest::newRow("a month without records") << QDate(2023, 1, 1) << QDate(2023, 2, 1) << 31;
        // Equal dates give no days at all, yet the note still shows.
        QTest::newRow("equal dates") << QDate(2024, 3, 15) << QDate(2024, 3, 15) << 0;
    }
    void anEmptyPeriodShowsEmptyChartsAndANote()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, days);
        m_window->DTPicker1->setDate(start);
        m_window->DTPicker2->setDate(end);
        openChart([&](OutputChartWindow& chart) {
            QVERIFY(chart.NoOutputNote->isVisibleTo(&chart));
            QCOMPARE(chart.NoOutputNote->text(), QStringLiteral("За период нет выработки."));
            QCOMPARE(nonZero(barValues(chart.DayChartView)), QList<qreal>{});
            QCOMPARE(barValues(chart.DayChartView).size(), days);
            QCOMPARE(barValues(chart.WorkerChartView), QList<qreal>{});
            // The legend's key of the money alone.
            const QImage image = chart_picture::image(chart.data());
            QVERIFY(pixelsOf(image, output_chart::MoneyColor) < 200);
        });
    }

    // With a report server set, the chart reads on a session of its own (the
    // primary here, which needs no note) and shows what the one connection
    // would; a standby's note goes under the title and onto the picture.
    void aReportServerReadsOnASessionOfItsOwn()
    {
        // Gives the report connection its own application name, so its session can be counted in
        // pg_stat_activity.
        db::ConnectionParams reading = testdb::sysParams();
        reading.applicationName = QStringLiteral("report-reading");
        m_app->data.setReportConnection(db::buildConnectionString(reading));
        QCOMPARE(m_admin.count("select count(*) from pg_stat_activity "
                               "where application_name = 'report-reading'"),
                 0);
        // No session exists before the chart opens, exactly one after, and the sums equal those of
        // the single connection.
        openChart([&](OutputChartWindow& chart) {
            QVERIFY(!chart.ReadingNote->isVisibleTo(&chart));
            QCOMPARE(nonZero(barValues(chart.DayChartView)), (QList<qreal>{22.5, 24, 8, 10}));
        });
        QCOMPARE(m_admin.count("select count(*) from pg_stat_activity "
                               "where application_name = 'report-reading'"),
                 1);

        // A chart with no rows is drawn twice, without and with a reading note, to show that the
        // note changes the picture.
        chart_data::OutputChart data;
        data.period = {QDate(2024, 3, 1), QDate(2024, 4, 1)};
        const QImage plain = chart_picture::image(data);
        data.readingNote =
            QStringLiteral("Данные резервного сервера: учтены изменения по 01.04.2024 08:00:00");
        // Built straight from the data, without going through the report window.
        OutputChartWindow noted(m_app->context, data);
        QVERIFY(noted.ReadingNote->isVisibleTo(&noted));
        QCOMPARE(noted.ReadingNote->text(), data.readingNote);
        QVERIFY(chart_picture::image(data) != plain);
    }

    void thePictureDrawsTheBars()
    {
        openChart([](OutputChartWindow& chart) {
            const QImage image = chart_picture::image(chart.data());
            // Five bars over a month and two worker bars, each many pixels wide.
            QVERIFY(pixelsOf(image, output_chart::MoneyColor) > 5000);
            QVERIFY(pixelsOf(image, output_chart::QuantityColor) > 100);
            // With only two workers there is no rest bar.
            QCOMPARE(pixelsOf(image, output_chart::RestColor), 0);
        });
    }

    void savesAsPngAndPdf_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("png") << "SavePngButton"
                             << "chart.png"
                             << "chart.png";
        // An answer without an extension gets .png appended.
        QTest::newRow("png, extension added") << "SavePngButton"
                                              << "chart"
                                              << "chart.png";
        QTest::newRow("pdf") << "SavePdfButton"
                             << "chart.pdf"
                             << "chart.pdf";
    }
    void savesAsPngAndPdf()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString file = dir.filePath(written);
        openChart([&](OutputChartWindow& chart) {
            QString suggested;
            // Replaces the file dialog: it records the offered name and answers with a path in the
            // temporary folder.
            chart.setAskFileName([&](const QString&, const QString& offered, const QString&) {
                suggested = offered;
                return dir.filePath(answer);
            });
            chart.findChild<QPushButton*>(button)->click();
            // The offered name is built from the chart's period.
            QVERIFY(suggested.contains(QStringLiteral("Выработка 01.03.2024-01.04.2024.")));
        });
        QVERIFY(m_app->messages.errors.isEmpty());
        // A successful save leaves exactly one note, carrying the written path.
        QCOMPARE(m_app->messages.notes.size(), 1);
        QCOMPARE(m_app->messages.notes.front().filePath, file);
        if (written.endsWith(QLatin1String(".png"))) {
            QImage image;
            QVERIFY(image.load(file, "PNG"));
            QCOMPARE(image.size(), chart_picture::LogicalSize);
            QVERIFY(pixelsOf(image, output_chart::MoneyColor) > 5000);
        } else {
            const QString text = pdfText(file);
            QVERIFY2(
                text.contains(QStringLiteral("Выработка за период с 01.03.2024 по 01.04.2024")),
                qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Иванов И.И.")), qPrintable(text));
        }
    }

    void aCancelledOrFailedSaveWritesNoNote()
    {
        openChart([](OutputChartWindow& chart) {
            // An empty answer counts as cancelled and writes neither a note nor an error.
            chart.setAskFileName(
                [](const QString&, const QString&, const QString&) { return QString(); });
            chart.SavePngButton->click();
            // A folder that does not exist makes the write fail, which produces one error.
            chart.setAskFileName([](const QString&, const QString&, const QString&) {
                return QStringLiteral("/nonexistent-folder/chart.png");
            });
            chart.SavePngButton->click();
        });
        QVERIFY(m_app->messages.notes.isEmpty());
        QCOMPARE(m_app->messages.errors.size(), 1);
        // The error shows the path with the platform's native separators.
        QCOMPARE(m_app->messages.errors.front().text,
                 QStringLiteral("Не удалось записать файл\n") +
                     QDir::toNativeSeparators(QStringLiteral("/nonexistent-folder/chart.png")));
    }

    // A worker's bar is his line of "Отчет по рабочим" to the kopeck, and its
    // sum is printed with two decimals at its end. Иванов's two records come
    // to exactly 143 379,635, which the doubles of the sum leave just below.
    void workerBarsEqualTheWorkersReport()
    {
        const QLocale saved;
        // The locale is set first and restored by the guard, together with removing the May
        // records.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, o_id, i_id, cena, kol_vo, brak, data, smena, "
            "color, prize, time, ok) values "
            "(101, 1, 1, 326.985, 1, 0, '2024-05-06', 1, 0, 0, 8, 'ok'),"
            "(101, 2, 2, 143052.65, 1, 0, '2024-05-07', 1, 0, 0, 8, 'ok'),"
            "(102, 1, 1, 105, 21, 1, '2024-05-06', 1, 0, 0, 8, 'ok'),"
            "(103, 2, 2, 4602.69, 10, 0, '2024-05-08', 1, 0, 0, 8, 'ok')");
        const auto restore = qScopeGuard([&] {
            m_admin.exec("delete from accounts_dep.smena where data >= '2024-05-01'");
            QLocale::setDefault(saved);
        });
        m_window->DTPicker1->setDate(QDate(2024, 5, 1));
        m_window->DTPicker2->setDate(QDate(2024, 6, 1));

        std::vector<report::PageModel> shown;
        // Takes the laid-out workers report instead of showing a preview.
        m_window->setShowPreview([&](report::LayoutRun& run, report::PreviewZoom) {
            shown.push_back(run.wholeReport());
        });
        m_window->Button4->click();
        QCOMPARE(shown.size(), size_t(1));
        // Иванов, Петров, Сидоров.
        const QStringList lines =
            page_inspection::trimmedCellTexts(shown.front(), QStringLiteral("fioSumma"));
        // Report cells print two decimals with no group separator.
        QCOMPARE(lines, (QStringList{"143379,64", "2100,00", "46026,90"}));

        openChart([&](OutputChartWindow& chart) {
            // From the bottom bar up: Петров, Сидоров, Иванов.
            const QList<qreal> bars = barValues(chart.WorkerChartView);
            QCOMPARE(bars.size(), 3);
            // Each bar equals the report line parsed with the same locale.
            QCOMPARE(bars[0], QLocale().toDouble(lines[1]));
            QCOMPARE(bars[1], QLocale().toDouble(lines[2]));
            QCOMPARE(bars[2], QLocale().toDouble(lines[0]));

            QChart* workers = chart.WorkerChartView->chart();
            // Gives the chart a real size and processes events so the bar-end labels get laid out.
            workers->setGeometry(QRectF(0, 0, 600, 400));
            QCoreApplication::processEvents();
            const QList<QGraphicsSimpleTextItem*> labels = barEndLabels(*workers);
            QCOMPARE(labels.size(), 3);
            const QString group = QLocale().groupSeparator();
            // The labels do use the group separator, unlike the report cells.
            QCOMPARE(labels[0]->text(), "2" + group + "100,00");
            QCOMPARE(labels[1]->text(), "46" + group + "026,90");
            QCOMPARE(labels[2]->text(), "143" + group + "379,64");
            // At the bars' ends: the longer the bar, the further right.
            QVERIFY(labels[0]->pos().x() < labels[1]->pos().x());
            QVERIFY(labels[1]->pos().x() < labels[2]->pos().x());
            // The label at the longest bar's end stays inside the plot area.
            QVERIFY(workers->plotArea().contains(labels[2]->pos()));
        });
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    // The printer the user chose, here one that writes a PDF file.
    void printsOnTheChosenPrinter()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        openChart([&](OutputChartWindow& chart) {
            // Returning false stands for a cancelled printer dialog, so nothing is printed.
            chart.setChoosePrinter([](QPrinter&) { return false; });
            chart.PrintButton->click();
            QVERIFY(!QFile::exists(file));
            // The chosen printer writes into a PDF file that the check below can read.
            chart.setChoosePrinter([&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                return true;
            });
            chart.PrintButton->click();
        });
        QVERIFY(m_app->messages.errors.isEmpty());
        // The printout contains the day chart's heading.
        QVERIFY2(pdfText(file).contains(QStringLiteral("Выработка по дням")), qPrintable(file));
    }

private:
    // Seeds and removes records and counts sessions.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ReportWindow> m_window;
};

// Starts a QApplication, which the widgets and charts need.
QTEST_MAIN(TestOutputChartWindow)
#include "tst_OutputChartWindow.moc"
