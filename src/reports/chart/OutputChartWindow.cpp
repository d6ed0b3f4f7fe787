/*
 * Shows a period's output charts in a dialog and prints them or saves them as PDF or PNG. The
 * constructor keeps its own copy of the chart data, builds the labels, two chart views and buttons
 * from it and wires the buttons through the shared guard. Printing and saving do not use the
 * views: chart_picture draws new charts from the same data, so a file matches the window's content
 * but not its size. The file and printer dialogs sit behind two replaceable functions, so the
 * click handlers can run without a user.
 */
#include "chart/OutputChartWindow.h"

#include "chart/ChartPicture.h"
#include "chart/OutputCharts.h"
#include "chartdata/ChartShaping.h"
#include "core/AppContext.h"
#include "core/MessageService.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/WaitCursor.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// The chart leaves its unique_ptr and goes to the view, which takes ownership of it.
QChartView* chartView(QWidget* parent, const char* name, std::unique_ptr<QChart> chart)
{
    auto* view = new QChartView(chart.release(), parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 560);
    return view;
}

} // namespace

OutputChartWindow::OutputChartWindow(AppContext& context, chart_data::OutputChart data,
                                     QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_data(std::move(data))
    , m_askFileName(
          [this](const QString& caption, const QString& suggested, const QString& filter) {
              // The default asker: a save dialog over this window, whose cancel gives an empty
              // string.
              return QFileDialog::getSaveFileName(this, caption, suggested, filter);
          })
    , m_choosePrinter([this](QPrinter& printer) {
        // The default choice: the print dialog edits the printer passed in, and only an accepted
        // dialog lets printing go on.
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    })
{
    setObjectName(QStringLiteral("OutputChartWindow"));
    setWindowTitle(QStringLiteral("Диаграмма"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    buildControls();
    connect(PrintButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &OutputChartWindow::PrintButtonClick));
    connect(SavePdfButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &OutputChartWindow::SavePdfButtonClick));
    connect(SavePngButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &OutputChartWindow::SavePngButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &OutputChartWindow::reject);
}

void OutputChartWindow::buildControls()
{
    TitleLabel = new QLabel(chart_data::chartTitle(m_data.period, m_data.kindIndex), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = TitleLabel->font();
    titleFont.setBold(true);
    // A quarter larger than the label's font: 9 points become 11.25.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    TitleLabel->setFont(titleFont);

    NoOutputNote = new QLabel(QString::fromUtf8(chart_data::NoOutputNote), this);
    NoOutputNote->setObjectName(QStringLiteral("NoOutputNote"));
    NoOutputNote->setAlignment(Qt::AlignCenter);
    // Both notes are always built and only shown when they apply, so the layout keeps one order.
    NoOutputNote->setVisible(!m_data.hasOutput);

    ReadingNote = new QLabel(m_data.readingNote, this);
    ReadingNote->setObjectName(QStringLiteral("ReadingNote"));
    ReadingNote->setAlignment(Qt::AlignCenter);
    ReadingNote->setVisible(!m_data.readingNote.isEmpty());

    // Each view gets a chart of its own, made from the dialog's copy of the data.
    DayChartView = chartView(this, "DayChartView", output_chart::dayChart(m_data));
    WorkerChartView = chartView(this, "WorkerChartView", output_chart::workerChart(m_data));

    PrintButton = namedButton(this, "PrintButton", QStringLiteral("Печать"));
    SavePdfButton = namedButton(this, "SavePdfButton", QStringLiteral("Сохранить в PDF"));
    SavePngButton = namedButton(this, "SavePngButton", QStringLiteral("Сохранить в PNG"));
    CloseButton = namedButton(this, "CloseButton", QStringLiteral("Закрыть"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {PrintButton, SavePdfButton, SavePngButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(CloseButton);

    // Side by side, so that the worker chart has the height its captions need.
    auto* charts = new QHBoxLayout;
    // Stretch 3 to 2 gives the day chart three fifths of the width, the same share the printed
    // picture gives it.
    charts->addWidget(DayChartView, 3);
    charts->addWidget(WorkerChartView, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel);
    layout->addWidget(NoOutputNote);
    layout->addWidget(ReadingNote);
    // Stretch 1 gives the charts all the height the labels and buttons leave.
    layout->addLayout(charts, 1);
    layout->addLayout(buttons);
    resize(1280, 760);
}

void OutputChartWindow::PrintButtonClick()
{
    // Name and landscape are set before the dialog, so it starts from them; whatever page the user
    // then picks, paintPage fills it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(chart_data::chartTitle(m_data.period, m_data.kindIndex));
    printer.setPageOrientation(QPageLayout::Landscape);
    // A cancelled dialog ends here without a message.
    if (!m_choosePrinter(printer))
        return;
    const WaitCursor wait;
    // Only a failure to begin or finish painting is reported.
    if (!chart_picture::paintPage(printer, m_data))
        m_ctx.messages.showError(QStringLiteral("Не удалось начать печать."));
}

void OutputChartWindow::SavePdfButtonClick()
{
    saveAs(QStringLiteral("Сохранить в PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
           &chart_picture::savePdf);
}

void OutputChartWindow::SavePngButtonClick()
{
    saveAs(QStringLiteral("Сохранить в PNG"), QStringLiteral("png"),
           QStringLiteral("Изображение PNG (*.png)"), &chart_picture::savePng);
}

void OutputChartWindow::saveAs(const QString& caption, const QString& extension,
                               const QString& filter,
                               bool (*save)(const chart_data::OutputChart&, const QString&))
{
    // The suggested name carries both period ends in this format, as in "Выработка
    // dd.MM.yyyy-dd.MM.yyyy.pdf" in the home folder.
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QString suggested =
        QDir::home().filePath(QStringLiteral("Выработка %1-%2.%3")
                                  .arg(m_data.period.start.toString(format),
                                       m_data.period.end.toString(format), extension));
    QString fileName = m_askFileName(caption, suggested, filter);
    // An empty answer is a cancel and saves nothing.
    if (fileName.isEmpty())
        return;
    // The extension is added only when missing, compared without case: "chart.PDF" stays, "chart"
    // becomes "chart.pdf", and "chart.png" chosen for PDF becomes "chart.png.pdf".
    if (!fileName.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        fileName += QLatin1Char('.') + extension;
    bool saved = false;
    {
        // Scoped so the wait cursor is gone before any message appears.
        const WaitCursor wait;
        saved = save(m_data, fileName);
    }
    // Native separators only for the shown text; noteFile gets the path in Qt form.
    const QString shownName = QDir::toNativeSeparators(fileName);
    if (!saved) {
        m_ctx.messages.showError(QStringLiteral("Не удалось записать файл\n%1").arg(shownName));
        return;
    }
    m_ctx.messages.noteFile(QStringLiteral("Диаграмма сохранена в файл\n%1").arg(shownName),
                            fileName);
}
