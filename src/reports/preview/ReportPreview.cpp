#include "preview/ReportPreview.h"

#include "engine/PagePainter.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

namespace report {

namespace {

// The dialog's own zoom actions, so that its tool bar shows the mode chosen.
void applyZoom(QPrintPreviewDialog& dialog, PreviewZoom zoom)
{
    const char* actionName = zoom == PreviewZoom::WholePage ? "fitPageAction" : "fitWidthAction";
    if (auto* action = dialog.findChild<QAction*>(QLatin1String(actionName))) {
        action->trigger();
        return;
    }
    if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(zoom == PreviewZoom::WholePage ? QPrintPreviewWidget::FitInView
                                                           : QPrintPreviewWidget::FitToWidth);
    }
}

} // namespace

ReportPreview::ReportPreview(PageModel pages, PreviewZoom zoom, QWidget* parent)
    : m_pages(std::move(pages))
    , m_printer(QPrinter::HighResolution)
{
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                        m_pages.orientation == Orientation::Landscape
                                            ? QPageLayout::Landscape
                                            : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    m_dialog = std::make_unique<QPrintPreviewDialog>(&m_printer, parent);
    m_dialog->setWindowTitle(QStringLiteral("Предварительный просмотр"));
    m_dialog->setWindowState(m_dialog->windowState() | Qt::WindowMaximized);

    QObject::connect(m_dialog.get(), &QPrintPreviewDialog::paintRequested, m_dialog.get(),
                     [this](QPrinter* printer) {
                         try {
                             if (!PagePainter::paint(m_pages, *printer))
                                 QMessageBox::critical(m_dialog.get(), QStringLiteral("Ошибка"),
                                                       QStringLiteral("Не удалось начать печать"));
                         } catch (...) {
                             QMessageBox::critical(m_dialog.get(), QStringLiteral("Ошибка"),
                                                   QStringLiteral("Не удалось вывести отчет"));
                         }
                     });

    auto* save = new QAction(QStringLiteral("Сохранить в PDF"), m_dialog.get());
    save->setObjectName(QLatin1String(SavePdfActionName));
    save->setToolTip(QStringLiteral("Сохранить отчет в файл PDF"));
    QObject::connect(save, &QAction::triggered, m_dialog.get(), [this] {
        try {
            askAndSavePdf();
        } catch (...) {
            QMessageBox::critical(m_dialog.get(), QStringLiteral("Ошибка"),
                                  QStringLiteral("Не удалось сохранить отчет"));
        }
    });
    // The dialog's print button is the last on its bar.
    if (auto* toolBar = m_dialog->findChild<QToolBar*>())
        toolBar->addAction(save);
    else
        m_dialog->addAction(save);
    applyZoom(*m_dialog, zoom);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::exec()
{
    m_dialog->exec();
}

bool ReportPreview::print(const PageModel& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    return PagePainter::paint(pages, printer);
}

bool ReportPreview::saveAsPdf(const PageModel& pages, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("piecework"));
    return PagePainter::paint(pages, writer);
}

void ReportPreview::askAndSavePdf()
{
    const QString fileName = QFileDialog::getSaveFileName(
        m_dialog.get(), QStringLiteral("Сохранить в PDF"),
        QDir::home().filePath(QStringLiteral("Отчет.pdf")), QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (!saveAsPdf(m_pages, fileName))
        QMessageBox::critical(m_dialog.get(), QStringLiteral("Ошибка"),
                              QStringLiteral("Не удалось записать файл %1").arg(fileName));
}

} // namespace report
