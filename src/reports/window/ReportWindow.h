#pragma once

#include "chart/OutputChartWindow.h"
#include "db/Query.h"
#include "history/HistoryReader.h"
#include "layouts/ChangeLogLayout.h"
#include "layouts/ProductDetailLayout.h"
#include "layouts/ProductsReportLayout.h"
#include "layouts/RequisitionDetailLayout.h"
#include "layouts/WorkerDetailLayout.h"
#include "layouts/WorkersReportLayout.h"
#include "period/ReportPeriod.h"
#include "preview/ReportPreparation.h"
#include "ui/CloseWhenDone.h"

#include <QDialog>

struct AppContext;
class MonthCloseBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Отчеты": the printed reports of a period, the output by product as a
// spreadsheet and the output as charts.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportWindow(AppContext& context, QWidget* parent = nullptr);

    // Presets the previous calendar month; the kind choice stays as the user left it.
    void prepare();
    void setShowPreview(report::ShowPreview show) { m_showPreview = std::move(show); }
    // Shows the chart window; modally unless a test looks at it instead.
    using ShowChart = std::function<void(OutputChartWindow& window)>;
    void setShowChart(ShowChart show) { m_showChart = std::move(show); }
    // The economist and the administrator close and open the month of the
    // period's start here.
    void setMonthManager(bool manager);

    void Button4Click(); // "Отчет по рабочим"
    void Button2Click(); // "Отчет по продукции"
    void Button1Click(); // "Детальный отчет по рабочим"
    void Button3Click(); // "Детальный отчет по продукции"
    void Button7Click(); // "Детальный отчет по заявкам"
    void Button6Click(); // the output by product to a spreadsheet
    void Button8Click(); // "Диаграмма"

    // "Журнал изменений": previewed and printed, or written to a spreadsheet.
    void ButtonHistoryClick();
    void ButtonHistoryExcelClick();

    // The index of the chosen kind: 0 all, 1 finished goods, 2 blanks.
    [[nodiscard]] int kindIndex() const;

    // "Выход", Esc and the window's close button: during the export the
    // window closes only once the last row is written.
    void reject() override;

    QGroupBox* RadioGroup1;
    QRadioButton* RadioAll;
    QRadioButton* RadioFinished;
    QRadioButton* RadioBlanks;
    QGroupBox* GroupBox1;
    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    QPushButton* Button4;
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* ButtonHistory;
    QPushButton* ButtonHistoryExcel;
    QPushButton* Button6;
    QPushButton* Button5;
    QGroupBox* GroupMonth; // the month of the period's start: closing and opening it
    MonthCloseBox* MonthClose;
    db::Query XLS_Rep;

    layouts::WorkersReportLayout TForm16;
    layouts::ProductsReportLayout TForm17;
    layouts::WorkerDetailLayout TForm20;
    layouts::ProductDetailLayout TForm21;
    layouts::RequisitionDetailLayout TForm25;
    layouts::ChangeLogLayout ChangeLog;

signals:
    // A line of the month's problems is to be shown in the journal; the window
    // has closed itself.
    void journalDateRequested(const QDate& date);

private:
    void buildControls();
    // Runs the layout's statement over the period and kind and previews the pages.
    void printReport(layouts::ReportLayout& layout, const QString& titleText);
    void setPeriodAndKind(db::Query& query) const;
    [[nodiscard]] report_period::Period period() const;
    void showStartMonth();
    // The history's entries of the period, and the reading note when `note` is
    // given; nothing, after saying so, when the server keeps no history.
    [[nodiscard]] std::optional<std::vector<HistoryEntry>> changeLogEntries(QString* note);
    // How far the data of the reports' reading reaches when it is a standby's.
    [[nodiscard]] QString readingNote(db::Connection& reading) const;

    AppContext& m_ctx;
    report::ShowPreview m_showPreview;
    ShowChart m_showChart;
    CloseWhenDone m_export;
    bool m_monthManager = false;
    QDate m_shownMonth;
};
