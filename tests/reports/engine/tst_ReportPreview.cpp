/*
 * Tests the report preview dialog and the progress-driven layout around it. ReportPreview is
 * handed a LayoutRun whose first page is already laid out, shows that page, and lays out the rest
 * while the dialog runs. The tests page ahead of the layout, close the dialog midway, save and
 * print, and let the page store fail. SlowRows slows each row so that the dialog is seen
 * mid-layout, StoreFullAfter throws once it is full, and CancellingRows posts a press on the
 * progress dialog's button. The last tests check that, while layOutWithProgress runs, input and
 * close requests for other windows do not act.
 */
#include "LayoutFixtures.h"
#include "preview/LayoutProgress.h"
#include "preview/PageView.h"
#include "preview/ReportPreparation.h"
#include "preview/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <stdexcept>

using namespace report;

class ReportPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void opensMaximisedWithTheLayoutsZoom_data();
    void opensMaximisedWithTheLayoutsZoom();
    void showsTheFirstPageAndLaysOutTheRestBehindIt();
    void pagingAheadOfTheLayoutWaitsForThePage_data();
    void pagingAheadOfTheLayoutWaitsForThePage();
    void closingMidLayoutLeavesNothingRunning_data();
    void closingMidLayoutLeavesNothingRunning();
    void pdfAndPrintTakeTheWholeReport();
    void aPageThatCannotBeKeptStopsTheLayoutWithAMessage();
    void wrongDefinitionIsReportedBeforeAnyPreview();
    void savesAsPdf();
    void reportsAFileThatCannotBeWritten();
    void inputForOtherWindowsStartsNothingWhileLayingOut_data();
    void inputForOtherWindowsStartsNothingWhileLayingOut();
    void windowManagersCloseWaitsForTheLayout();
    void progressDialogStillCancels();
};

namespace {

PageModel pagesOf(const layouts::ReportLayout& layout)
{
    // A layout with no rows, done in one go; it gives the saving tests some pages to write.
    return layout_fixtures::layOut(layout, {}).pages;
}

// Enough workers' lines for the layout to let events through several times.
QList<QVariantList> manyWorkerLines()
{
    QList<QVariantList> rows;
    // line / 10 gives 100 workers with 10 lines each, numbered 000 to 099.
    for (int line = 0; line < 1000; ++line)
        rows << QVariantList{QStringLiteral("Работник %1").arg(line / 10, 3, 10, QLatin1Char('0')),
                             1.0,
                             2.0,
                             QStringLiteral("Сварка"),
                             QStringLiteral("Рама"),
                             0,
                             0};
    return rows;
}

// Rows read as slowly as from a busy server, so that the preview is seen
// while the layout still runs.
constexpr int SlowRowMicroseconds = 300;

class SlowRows : public RowSource {
public:
    // MemoryRowSource holds the data; this class only adds the wait before each next().
    SlowRows(QStringList fields, QList<QVariantList> rows, int microseconds)
        : m_rows(std::move(fields), std::move(rows))
        , m_microseconds(microseconds)
    {
    }
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    bool next() override
    {
        // A wait of 0 or less makes the source as fast as the memory one, as the full-store test
        // uses it.
        if (m_microseconds > 0)
            QThread::usleep(m_microseconds);
        return m_rows.next();
    }
    QVariant value(int field) const override { return m_rows.value(field); }
    std::optional<int> rowCount() const override { return m_rows.rowCount(); }

private:
    MemoryRowSource m_rows;
    int m_microseconds;
};

// A store that takes `pages` pages and then fails as a full disk does.
class StoreFullAfter : public PageStore {
public:
    // pages is the number of pages the store keeps before add throws.
    explicit StoreFullAfter(int pages)
        : m_room(pages)
    {
    }
    void add(Page page) override
    {
        // The check comes before the add, so exactly `pages` pages are kept: with 3 the fourth add
        // throws and count() stays 3, and with 0 the first add throws.
        if (m_pages.count() == m_room)
            throw std::runtime_error("Нет места для страниц");
        m_pages.add(std::move(page));
    }
    int count() const override { return m_pages.count(); }
    Page page(int index) const override { return m_pages.page(index); }

private:
    MemoryPageStore m_pages;
    int m_room;
};

// A report whose first page is laid out, as a window hands it to the preview.
struct BegunReport {
    // lines defaults to none and microsecondsPerRow to no wait; the preview tests expect exactly
    // one page ready when the dialog opens.
    explicit BegunReport(const layouts::ReportLayout& layout, QList<QVariantList> lines = {},
                         int microsecondsPerRow = 0)
        : rows(layout_fixtures::resultColumns(layout.querySql()), std::move(lines),
               microsecondsPerRow)
        , run(layout.definition(), rows, std::make_unique<SpilledPageStore>(), QLatin1Char(','))
    {
        run.stepToPage(1, 1);
    }
    // rows is declared before run, so it is built first and run receives a source that already
    // exists; declaring them the other way round would hand run an unbuilt source.
    SlowRows rows;
    LayoutRun run;
};

int fullPageCount()
{
    // Page count of the same 1000 lines laid out in one go without a preview; the tests compare
    // the preview's final count with it.
    return int(layout_fixtures::layOut(layouts::WorkersReportLayout(), manyWorkerLines())
                   .pages.pages.size());
}

QString counterText(const QDialog& preview)
{
    const auto* counter = preview.findChild<QLabel*>(QStringLiteral("pageCounter"));
    // A missing label gives empty text, which makes the comparisons fail instead of crashing the
    // test.
    return counter ? counter->text() : QString();
}

QByteArray pdfContent(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be read gives empty content, so pdfPages returns 0 for it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int pdfPages(const QString& fileName)
{
    // \b keeps "/Type /Pages" out of the count: the "s" after "Page" is a word character, so no
    // boundary follows there.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    return int(QString::fromLatin1(pdfContent(fileName)).count(page));
}

// A PDF with the moment of its making taken out.
QByteArray withoutDates(const QString& fileName)
{
    // PDF date strings start with "(D:" followed by digits, signs, "Z" and apostrophes; removing
    // them lets two PDFs made at different moments compare byte for byte.
    static const QRegularExpression date(QStringLiteral("\\(D:[0-9+\\-Z']*\\)"));
    // Latin-1 maps each byte to one character and back, so the bytes outside the dates come back
    // unchanged.
    return QString::fromLatin1(pdfContent(fileName)).remove(date).toLatin1();
}

// A click or a key press on a button, waiting in the queue as the user's
// input does until the program lets events through.
void postPress(QPushButton& button, bool mouse)
{
    // Mouse events carry the button's centre, both in the button's own coordinates and in global
    // ones.
    const QPointF centre = QRectF(button.rect()).center();
    // The lambda is called with the mouse event types; for keys it maps press to KeyPress and
    // release to KeyRelease of the space bar, which also clicks a QPushButton.
    const auto post = [&](QEvent::Type type) {
        if (mouse) {
            QCoreApplication::postEvent(
                &button,
                new QMouseEvent(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        } else {
            QCoreApplication::postEvent(&button, new QKeyEvent(type == QEvent::MouseButtonPress
                                                                   ? QEvent::KeyPress
                                                                   : QEvent::KeyRelease,
                                                               Qt::Key_Space, Qt::NoModifier));
        }
    };
    // Press and release are both posted, so a click happens only when both are delivered in that
    // order.
    post(QEvent::MouseButtonPress);
    post(QEvent::MouseButtonRelease);
}

// The rows of a report, the user pressing the progress dialog's "Отмена"
// once a third of them are read.
class CancellingRows : public RowSource {
public:
    // The column names come from the workers' layout query; m_cancelAt is a third of the rows,
    // rounded down: 333 for 1000 rows.
    explicit CancellingRows(QList<QVariantList> rows)
        : m_rows(layout_fixtures::resultColumns(
                     QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
                 rows)
        , m_cancelAt(int(rows.size() / 3))
    {
    }
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    bool next() override
    {
        // The equality posts the press once, on the m_cancelAt-th row; with fewer than three rows
        // m_cancelAt is 0, ++m_read never equals it, and nothing is posted.
        if (++m_read == m_cancelAt) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // Only top-level windows named "ReportProgress" are searched, and the first push
                // button found in each gets the press.
                if (window->objectName() == u"ReportProgress") {
                    if (auto* cancel = window->findChild<QPushButton*>())
                        postPress(*cancel, true);
                }
            }
        }
        // The press is only posted: it takes effect when the layout next lets events through, and
        // this row is still read as usual.
        return m_rows.next();
    }
    QVariant value(int field) const override { return m_rows.value(field); }
    std::optional<int> rowCount() const override { return m_rows.rowCount(); }

private:
    MemoryRowSource m_rows;
    int m_cancelAt;
    int m_read = 0;
};

} // namespace

void ReportPreviewTest::opensMaximisedWithTheLayoutsZoom_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("zoom");

    // The timesheet opens fitting the whole page and the workers' report fitting the page width;
    // the zoom is stored as int for the data table.
    QTest::newRow("timesheet: whole page") << "TForm15" << int(PreviewZoom::WholePage);
    QTest::newRow("workers: page width") << "TForm16" << int(PreviewZoom::PageWidth);
}

void ReportPreviewTest::opensMaximisedWithTheLayoutsZoom()
{
    QFETCH(QString, form);
    QFETCH(int, zoom);

    std::unique_ptr<layouts::ReportLayout> layout = layout_fixtures::layoutNamed(form);
    BegunReport report(*layout);
    // The zoom comes from the layout itself, so each form is checked against its own setting.
    ReportPreview preview(report.run, layout->previewZoom());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QCOMPARE(preview.windowTitle(), QStringLiteral("Предварительный просмотр"));
    QVERIFY(preview.windowState() & Qt::WindowMaximized);
    QCOMPARE(int(*preview.pageView().fit()), zoom);
    auto* fitAction = preview.findChild<QAction*>(
        zoom == int(PreviewZoom::WholePage) ? "fitPageAction" : "fitWidthAction");
    QVERIFY(fitAction && fitAction->isChecked());
    // The report has no rows, and the counter shows no trailing "…", unlike the running layout in
    // the next test.
    QCOMPARE(preview.pageView().pageCount(), 1);
    QCOMPARE(counterText(preview), QStringLiteral("Страница 1 из 1"));

    // Saving as PDF stands on the tool bar beside printing.
    auto* toolBar = preview.findChild<QToolBar*>();
    QVERIFY(toolBar);
    const QList<QAction*> actions = toolBar->actions();
    auto* save = preview.findChild<QAction*>(QLatin1String(ReportPreview::SavePdfActionName));
    QVERIFY(save);
    // The second-to-last tool bar action must be printing and the last one saving as PDF; with
    // fewer than two actions the empty text makes the comparison fail.
    QCOMPARE(actions.size() >= 2 ? actions.at(actions.size() - 2)->text() : QString(),
             QStringLiteral("Печать"));
    QCOMPARE(actions.last(), save);
    preview.close();
}

// A long report opens on its first page; the counter grows while the rest is
// laid out and ends at the page count of a layout in one go.
void ReportPreviewTest::showsTheFirstPageAndLaysOutTheRestBehindIt()
{
    // The reference count is taken first, from the same 1000 lines laid out in one go.
    const int pages = fullPageCount();
    // SlowRows waits 300 µs per row, at least 0.3 s for 1000 rows, so the layout is still running
    // when the dialog shows.
    BegunReport report(layouts::WorkersReportLayout(), manyWorkerLines(), SlowRowMicroseconds);
    ReportPreview preview(report.run, PreviewZoom::PageWidth);
    preview.show();
    QCOMPARE(preview.pageView().pageCount(), 1);
    // A trailing "…" marks a page count that is still growing.
    QCOMPARE(counterText(preview), QStringLiteral("Страница 1 из 1…"));
    QVERIFY(preview.layingOut());

    // QTRY_VERIFY processes events while it polls, which lets the preview lay out more pages; it
    // must see several pages before the layout ends.
    QTRY_VERIFY(preview.pageView().pageCount() > 1 && preview.layingOut());
    QVERIFY(counterText(preview).endsWith(QStringLiteral("…")));
    // The slow layout may need longer than QtTest's default timeout, hence 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!preview.layingOut(), 20000);
    QCOMPARE(preview.pageView().pageCount(), pages);
    QCOMPARE(counterText(preview), QStringLiteral("Страница 1 из %1").arg(pages));
    // The view stays on the first page while pages are added behind it.
    QCOMPARE(preview.pageView().currentPage(), 0);
}

void ReportPreviewTest::pagingAheadOfTheLayoutWaitsForThePage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<int>("page"); // 1-based; 0 for the last

    // Three presses ask for page 4 while only page 1 is ready; the counter shows the wait and how
    // many pages are ready.
    QTest::newRow("next page three times")
        << "nextPageAction" << 3 << "Страница 4 готовится… (готово 1)" << 4;
    // 0 stands for the last page, whose number is unknown until the layout ends.
    QTest::newRow("last page") << "lastPageAction" << 1
                               << "Последняя страница готовится… (готово 1)" << 0;
}

void ReportPreviewTest::pagingAheadOfTheLayoutWaitsForThePage()
{
    QFETCH(QString, action);
    QFETCH(int, presses);
    QFETCH(QString, waiting);
    QFETCH(int, page);

    const int pages = fullPageCount();
    // More than 4 pages are needed, so that page 4 exists and the last page is a different one.
    QVERIFY(pages > 4);
    // Converts to the 0-based page: 4 gives index 3, and 0 gives pages − 1.
    const int expected = page == 0 ? pages - 1 : page - 1;
    BegunReport report(layouts::WorkersReportLayout(), manyWorkerLines(), SlowRowMicroseconds);
    ReportPreview preview(report.run, PreviewZoom::WholePage);
    preview.resize(800, 600);
    preview.show();
    auto* paging = preview.findChild<QAction*>(action);
    QVERIFY(paging);
    // trigger() acts at once, so every press happens before any further layout step.
    for (int press = 0; press < presses; ++press)
        paging->trigger();
    QCOMPARE(counterText(preview), waiting);
    // Until the requested page exists, the view stays where it was.
    QCOMPARE(preview.pageView().currentPage(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(preview.pageView().currentPage(), expected, 20000);
    QVERIFY(counterText(preview).startsWith(QStringLiteral("Страница %1 из ").arg(expected + 1)));
    // The last page is known only once the layout has ended, so reaching it means nothing is
    // running any more.
    if (page == 0)
        QVERIFY(!preview.layingOut());
    // The page is painted: white paper with dark text on it.
    const QImage shown = preview.pageView().viewport()->grab().toImage();
    int white = 0;
    int dark = 0;
    // Samples every second pixel in both directions, a quarter of all pixels; white samples must
    // exceed width × height / 16, which is a quarter of the samples, and more than 100 samples
    // must have a lightness below 80.
    for (int y = 0; y < shown.height(); y += 2) {
        for (int x = 0; x < shown.width(); x += 2) {
            const int lightness = shown.pixelColor(x, y).lightness();
            white += lightness == 255 ? 1 : 0;
            dark += lightness < 80 ? 1 : 0;
        }
    }
    QVERIFY2(white > shown.width() * shown.height() / 16 && dark > 100,
             qPrintable(QStringLiteral("white %1, dark %2").arg(white).arg(dark)));
}

void ReportPreviewTest::closingMidLayoutLeavesNothingRunning_data()
{
    QTest::addColumn<bool>("escape");
    // Esc and closing the window must both end exec() with Rejected.
    QTest::newRow("Esc") << true;
    QTest::newRow("window closed") << false;
}

void ReportPreviewTest::closingMidLayoutLeavesNothingRunning()
{
    QFETCH(bool, escape);
    BegunReport report(layouts::WorkersReportLayout(), manyWorkerLines(), SlowRowMicroseconds);
    {
        ReportPreview preview(report.run, PreviewZoom::WholePage);
        // The timer fires 100 ms into exec(), while the slow layout still runs; it belongs to the
        // preview, so it cannot fire once the dialog is gone.
        QTimer::singleShot(100, &preview, [&preview, escape] {
            if (escape)
                QTest::keyClick(&preview, Qt::Key_Escape);
            else
                preview.close();
        });
        QCOMPARE(preview.exec(), int(QDialog::Rejected));
        QVERIFY(!preview.layingOut());
        // Rows were read before the close, so the layout had really started.
        QVERIFY(report.run.rowsDone() > 0);
    }
    // After the dialog is destroyed the run stays unfinished, and its row count does not move
    // through 200 ms of event processing, so nothing goes on laying out.
    QVERIFY(!report.run.finished());
    const int done = report.run.rowsDone();
    QTest::qWait(200);
    QCOMPARE(report.run.rowsDone(), done);
}

// Printing and the PDF wait for the whole report and give the pages a layout
// in one go gives, as many and the same.
void ReportPreviewTest::pdfAndPrintTakeTheWholeReport()
{
    QTemporaryDir dir;
    // The reference PDF is written from a layout done in one go, before the preview exists.
    const QString before = dir.filePath(QStringLiteral("в один проход.pdf"));
    const PageModel full =
        layout_fixtures::layOut(layouts::WorkersReportLayout(), manyWorkerLines(), {}).pages;
    QVERIFY(ReportPreview::saveAsPdf(full, before));

    BegunReport report(layouts::WorkersReportLayout(), manyWorkerLines(), SlowRowMicroseconds);
    ReportPreview preview(report.run, PreviewZoom::WholePage);
    const QString saved = dir.filePath(QStringLiteral("Отчет.pdf"));
    // Saving from a preview whose layout has only begun must first lay out the rest, so the run is
    // finished afterwards.
    QVERIFY(preview.saveReportAsPdf(saved));
    QVERIFY(report.run.finished());
    QCOMPARE(pdfPages(saved), int(full.pages.size()));
    // Once the dates are removed, the two files must be identical bytes.
    QCOMPARE(withoutDates(saved), withoutDates(before));

    // Printing goes to a PDF file, so its pages can be counted the same way.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("Печать.pdf"));
    printer.setOutputFileName(printed);
    QVERIFY(preview.printReport(printer));
    QCOMPARE(pdfPages(printed), int(full.pages.size()));
}

// The temporary file full: the error reaches the user, not Qt's event loop.
void ReportPreviewTest::aPageThatCannotBeKeptStopsTheLayoutWithAMessage()
{
    // The rows have no delay: here the store, not the rows, ends the layout.
    SlowRows rows(
        layout_fixtures::resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
        manyWorkerLines(), 0);
    LayoutRun run(layouts::WorkersReportLayout().definition(), rows,
                  std::make_unique<StoreFullAfter>(3), QLatin1Char(','));
    run.stepToPage(1, 1);
    ReportPreview preview(run, PreviewZoom::WholePage);
    QString message;
    // Polls every 20 ms for a modal message box, records its text and accepts it; otherwise the
    // box would wait for a user.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    closer.start(20);
    preview.show();
    QTRY_VERIFY(!preview.layingOut());
    // The message is the text of the exception thrown by StoreFullAfter::add, shown unchanged.
    QTRY_COMPARE(message, QStringLiteral("Нет места для страниц"));
    QCOMPARE(run.pages().count(), 3);
    QCOMPARE(preview.pageView().pageCount(), 3);
    // The pages kept before the failure stay viewable, and the counter says that preparation was
    // broken off.
    QCOMPARE(counterText(preview), QStringLiteral("Страница 1 из 3 (подготовка прервана)"));
    QVERIFY(!run.finished());
}

void ReportPreviewTest::wrongDefinitionIsReportedBeforeAnyPreview()
{
    ReportDefinition definition = layouts::WorkersReportLayout().definition();
    // An expression that names a field the query does not return.
    Cell wrong;
    wrong.kind = CellKind::Expression;
    wrong.name = QStringLiteral("wrong");
    wrong.text = QStringLiteral("nosuchfield*2");
    definition.detail.cells.push_back(wrong);
    MemoryRowSource rows(
        layout_fixtures::resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
        manyWorkerLines());
    int shown = 0;
    QString error;
    try {
        // The callback counts the previews that would be shown; the error must arrive as a
        // std::runtime_error before any of them.
        showReport(
            definition, rows, PreviewZoom::WholePage,
            [&shown](LayoutRun&, PreviewZoom) { ++shown; }, nullptr);
    } catch (const std::runtime_error& e) {
        error = QString::fromStdString(e.what());
    }
    // If nothing is thrown, error stays empty and this check fails.
    QVERIFY2(error.contains(QStringLiteral("nosuchfield")), qPrintable(error));
    QCOMPARE(shown, 0);
}

void ReportPreviewTest::savesAsPdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Отчет.pdf"));
    QVERIFY(ReportPreview::saveAsPdf(pagesOf(layouts::WorkersReportLayout()), file));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes "%PDF-".
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
}

void ReportPreviewTest::reportsAFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    // The folder does not exist inside the temporary directory, so the file cannot be created and
    // saveAsPdf must return false.
    const QString file = dir.filePath(QStringLiteral("нет такой папки/Отчет.pdf"));
    QVERIFY(!ReportPreview::saveAsPdf(pagesOf(layouts::WorkersReportLayout()), file));
}

void ReportPreviewTest::inputForOtherWindowsStartsNothingWhileLayingOut_data()
{
    QTest::addColumn<bool>("mouse");
    QTest::newRow("click") << true;
    QTest::newRow("space bar") << false;
}

// A rebuild must not start inside a print: the window's buttons wait.
void ReportPreviewTest::inputForOtherWindowsStartsNothingWhileLayingOut()
{
    QFETCH(bool, mouse);
    QWidget window;
    auto* rebuild = new QPushButton(QStringLiteral("Перестроить"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    rebuild->setFocus();
    int rebuilds = 0;
    QObject::connect(rebuild, &QPushButton::clicked, [&rebuilds] { ++rebuilds; });

    // The press is posted before the layout starts, so it waits in the queue as the user's input
    // does.
    postPress(*rebuild, mouse);
    const layouts::WorkersReportLayout layout;
    MemoryRowSource rows(
        layout_fixtures::resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
        manyWorkerLines());
    LayoutRun run(layout.definition(), rows, std::make_unique<SpilledPageStore>());
    // layOutWithProgress lets events through while it lays out, and the queued press must not
    // click the button then.
    QVERIFY(layOutWithProgress(run, &window));
    QVERIFY(run.finished());
    QCOMPARE(rebuilds, 0);
    // The press is not delivered afterwards either: it is dropped, not kept for later.
    QCoreApplication::processEvents();
    QCOMPARE(rebuilds, 0);
    QVERIFY(window.isVisible());

    // Afterwards the window answers as before.
    postPress(*rebuild, mouse);
    QCoreApplication::processEvents();
    QCOMPARE(rebuilds, 1);
}

// The close button of the window's frame, pressed while the report is laid out.
void ReportPreviewTest::windowManagersCloseWaitsForTheLayout()
{
    QDialog window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Handled by the first event processing of the layout, as the window
    // system's close request is.
    QTimer::singleShot(0, &window, [&window] { window.windowHandle()->close(); });
    MemoryRowSource rows(
        layout_fixtures::resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
        manyWorkerLines());
    LayoutRun run(layouts::WorkersReportLayout().definition(), rows,
                  std::make_unique<SpilledPageStore>());
    // The layout still completes and returns true despite the close request.
    QVERIFY(layOutWithProgress(run, &window));
    // The close request taken during the layout leaves the window open.
    QVERIFY(window.isVisible());
    // The program's own close still works.
    window.close();
    QVERIFY(!window.isVisible());
}

void ReportPreviewTest::progressDialogStillCancels()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // These rows post a click on the progress dialog's button once a third of them are read.
    CancellingRows rows(manyWorkerLines());
    LayoutRun run(layouts::WorkersReportLayout().definition(), rows,
                  std::make_unique<SpilledPageStore>());
    // The cancel makes layOutWithProgress return false and leaves the run unfinished.
    QVERIFY(!layOutWithProgress(run, &window));
    QVERIFY(!run.finished());
}

QTEST_MAIN(ReportPreviewTest)
#include "tst_ReportPreview.moc"
