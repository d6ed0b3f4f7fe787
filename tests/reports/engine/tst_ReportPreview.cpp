#include "LayoutFixtures.h"
#include "preview/ReportPreview.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace report;

class ReportPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void opensMaximisedWithTheLayoutsZoom_data();
    void opensMaximisedWithTheLayoutsZoom();
    void savesAsPdf();
    void reportsAFileThatCannotBeWritten();
};

namespace {

PageModel pagesOf(const layouts::ReportLayout& layout)
{
    return layout_fixtures::layOut(layout, {}).pages;
}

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

QTEST_MAIN(ReportPreviewTest)
#include "tst_ReportPreview.moc"
