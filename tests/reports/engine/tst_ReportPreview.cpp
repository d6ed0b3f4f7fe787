#include "LayoutFixtures.h"
#include "preview/ReportPreparation.h"
#include "preview/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

using namespace report;

class ReportPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void opensMaximisedWithTheLayoutsZoom_data();
    void opensMaximisedWithTheLayoutsZoom();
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
    return layout_fixtures::layOut(layout, {}).pages;
}

// Enough workers' lines for the layout to let events through several times.
QList<QVariantList> manyWorkerLines()
{
    QList<QVariantList> rows;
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

// A click or a key press on a button, waiting in the queue as the user's
// input does until the program lets events through.
void postPress(QPushButton& button, bool mouse)
{
    const QPointF centre = QRectF(button.rect()).center();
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
    post(QEvent::MouseButtonPress);
    post(QEvent::MouseButtonRelease);
}

// The rows of a report, the user pressing the progress dialog's "Отмена"
// once a third of them are read.
class CancellingRows : public RowSource {
public:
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
        if (++m_read == m_cancelAt) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"ReportProgress") {
                    if (auto* cancel = window->findChild<QPushButton*>())
                        postPress(*cancel, true);
                }
            }
        }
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
    QTest::addColumn<int>("zoomMode");

    QTest::newRow("timesheet: whole page") << "TForm15" << int(QPrintPreviewWidget::FitInView);
    QTest::newRow("workers: page width") << "TForm16" << int(QPrintPreviewWidget::FitToWidth);
}

void ReportPreviewTest::opensMaximisedWithTheLayoutsZoom()
{
    QFETCH(QString, form);
    QFETCH(int, zoomMode);

    std::unique_ptr<layouts::ReportLayout> layout = layout_fixtures::layoutNamed(form);
    ReportPreview preview(pagesOf(*layout), layout->previewZoom());
    QPrintPreviewDialog& dialog = preview.dialog();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(dialog.windowState() & Qt::WindowMaximized);
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    QVERIFY(widget);
    QCOMPARE(int(widget->zoomMode()), zoomMode);
    QCOMPARE(widget->pageCount(), 1);
    QCOMPARE(widget->orientation(), layout->orientation() == Orientation::Landscape
                                        ? QPageLayout::Landscape
                                        : QPageLayout::Portrait);

    // Saving as PDF stands on the tool bar beside printing.
    auto* toolBar = dialog.findChild<QToolBar*>();
    QVERIFY(toolBar);
    const QList<QAction*> actions = toolBar->actions();
    auto* save = dialog.findChild<QAction*>(QLatin1String(ReportPreview::SavePdfActionName));
    QVERIFY(save);
    QCOMPARE(actions.size() >= 2 ? actions.at(actions.size() - 2)->text() : QString(),
             QStringLiteral("Print"));
    QCOMPARE(actions.last(), save);
    dialog.close();
}

void ReportPreviewTest::savesAsPdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Отчет.pdf"));
    QVERIFY(ReportPreview::saveAsPdf(pagesOf(layouts::WorkersReportLayout()), file));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
}

void ReportPreviewTest::reportsAFileThatCannotBeWritten()
{
    QTemporaryDir dir;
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

    postPress(*rebuild, mouse);
    const layouts::WorkersReportLayout layout;
    MemoryRowSource rows(
        layout_fixtures::resultColumns(QString::fromUtf8(layouts::WorkersReportLayout::QuerySql)),
        manyWorkerLines());
    const LayoutResult result = prepareReport(layout.definition(), rows, &window);
    QVERIFY(result.ok());
    QCOMPARE(rebuilds, 0);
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
    QVERIFY(prepareReport(layouts::WorkersReportLayout().definition(), rows, &window).ok());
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
    CancellingRows rows(manyWorkerLines());
    const LayoutResult result =
        prepareReport(layouts::WorkersReportLayout().definition(), rows, &window);
    QCOMPARE(result.status, LayoutResult::Status::Cancelled);
}

QTEST_MAIN(ReportPreviewTest)
#include "tst_ReportPreview.moc"
