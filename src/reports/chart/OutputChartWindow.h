#pragma once

#include "chartdata/OutputChart.h"

#include <QDialog>
#include <functional>

struct AppContext;
class QChartView;
class QLabel;
class QPrinter;
class QPushButton;

// "Диаграмма": the output of a period and kind per day and per worker, to
// print or to save as PDF or PNG.
class OutputChartWindow : public QDialog {
    Q_OBJECT
public:
    OutputChartWindow(AppContext& context, chart_data::OutputChart data, QWidget* parent = nullptr);

    // Asks where to save a file: the caption, the suggested path, the filter;
    // an empty answer saves nothing. Tests answer without a dialog.
    using AskFileName = std::function<QString(const QString& caption, const QString& suggested,
                                              const QString& filter)>;
    void setAskFileName(AskFileName ask) { m_askFileName = std::move(ask); }
    // Lets the user set up the printer; false cancels the printing.
    using ChoosePrinter = std::function<bool(QPrinter& printer)>;
    void setChoosePrinter(ChoosePrinter choose) { m_choosePrinter = std::move(choose); }

    [[nodiscard]] const chart_data::OutputChart& data() const { return m_data; }

    void PrintButtonClick();
    void SavePdfButtonClick();
    void SavePngButtonClick();

    QLabel* TitleLabel;
    QLabel* NoOutputNote;
    QLabel* ReadingNote; // shown when the figures come from a standby
    QChartView* DayChartView;
    QChartView* WorkerChartView;
    QPushButton* PrintButton;
    QPushButton* SavePdfButton;
    QPushButton* SavePngButton;
    QPushButton* CloseButton;

private:
    void buildControls();
    void saveAs(const QString& caption, const QString& extension, const QString& filter,
                bool (*save)(const chart_data::OutputChart&, const QString&));

    AppContext& m_ctx;
    chart_data::OutputChart m_data;
    AskFileName m_askFileName;
    ChoosePrinter m_choosePrinter;
};
