#pragma once

#include "db/Query.h"
#include "layouts/TimesheetLayout.h"
#include "preview/ReportPreparation.h"
#include "timesheet/TimesheetStore.h"
#include "ui/CloseWhenDone.h"

#include <QDialog>
#include <array>

struct AppContext;
class MonthCloseBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class TimesheetModel;

// "Табель по времени": the month's hours per worker, one grid per shift.
class TimesheetWindow : public QDialog {
    Q_OBJECT
public:
    explicit TimesheetWindow(AppContext& context, QWidget* parent = nullptr);

    // Chooses the month and year of the journal's date and shows that month.
    void prepare(const QDate& journalDate);
    void setShowPreview(report::ShowPreview show) { m_showPreview = std::move(show); }
    // The administrator closes and opens the shown month here.
    void setMonthManager(bool manager);

    [[nodiscard]] int month() const;
    [[nodiscard]] int year() const;
    [[nodiscard]] TimesheetModel& model(int shift) const { return *m_models.at(shift - 1); }

    void MonthChange();
    void Button5Click(); // "Обновить"
    void Button1Click(); // "Перестроить"
    void Button6Click(); // "Печать"
    void Button2Click(); // "Excel"

    QTabWidget* PageControl1;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QTableView* DBGrid3;
    QPushButton* Button1;
    QProgressBar* PB;
    QPushButton* Button2;
    QPushButton* Button6;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* Button5;
    QPushButton* Button4;
    MonthCloseBox* MonthClose; // "Месяц закрыт", "Закрыть месяц", "Открыть месяц"
    db::Query H_Tabel;
    layouts::TimesheetLayout TForm15;

    // Esc, "Выход" and the window's close button: while rows are still being
    // written the window closes only once the export is done.
    void reject() override;

signals:
    // A line of the month's problems is to be shown in the journal; the window
    // has closed itself.
    void journalDateRequested(const QDate& date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    QWidget* buildFirstTab();
    void closeGrids();
    void openGrids();
    void openMonthData();
    void setActionsEnabled(bool enabled);

    AppContext& m_ctx;
    TimesheetStore m_store;
    std::array<TimesheetModel*, 3> m_models{};
    report::ShowPreview m_showPreview;
    bool m_choosing = false;
    CloseWhenDone m_export;
};
