#pragma once

#include "core/Roles.h"
#include "journal/DayOff.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

struct AppContext;
class ButtonKeys;
class ClosedMonthMark;
class JournalSearch;
class JournalTotalsBar;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class RecordActions;
class TimesheetStore;

namespace db {
class Query;
} // namespace db

namespace ui {
class GridBinding;
class QueryModel;
} // namespace ui

// What the journal's record commands open: "Добавить", "Изменить", a
// double-click on a row, "Копировать" and "Исправить". Set by whoever creates
// the record editor.
struct RecordOpeners {
    std::function<void()> add;
    std::function<void()> change;
    std::function<void()> view;
    std::function<void()> copy;
    std::function<void()> correct;
};

// The shift output journal: one date's records of one shift.
class JournalWindow : public QDialog {
    Q_OBJECT
public:
    explicit JournalWindow(AppContext& context, QWidget* parent = nullptr);
    ~JournalWindow() override;

    QString LoginName;
    QString LoginPassword;
    int CurrentShift = 1;

    db::Query& CurrentShiftQuery() const;
    void applyRole(const RoleAccess& access);

    // Runs every time the journal becomes the active window of the program.
    void FormActivate();
    void LoadJournal();
    void DateTCloseUp();
    void ShowShift(int shift);
    void Button8Click();
    void CBox1Change();
    void Button5Click();
    void Button3Click();
    void DBGrid2TitleClick(int column);

    RecordActions& recordActions() const { return *m_actions; }
    void setRecordOpeners(RecordOpeners openers) { m_openers = std::move(openers); }
    // The date the grid lists; the date field is put back to it first.
    QDate journalDate();

    // Shows another window of the program modally and comes back to today's journal.
    void showModalChild(QDialog& child);
    // The next time the journal becomes active it lists this date instead of today.
    void returnToDate(const QDate& date) { m_returnDate = date; }
    [[nodiscard]] const RoleAccess& roleAccess() const { return m_access; }

    // Called on every tick of Timer1 (30 s from creation on).
    void setTimerHandler(std::function<void()> handler) { m_timerHandler = std::move(handler); }

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QDateEdit* DateT;
    QCheckBox* CBox1;
    QLineEdit* EditSearch; // narrows the shown shift to workers by name
    QTableView* DBGrid2;
    JournalTotalsBar* TotalsBar;
    QLabel* LabelMonthClosed; // "Месяц закрыт": the listed date is read-only
    QPushButton* Button1;
    QPushButton* ButtonCopy; // "Копировать": a new record filled from the current one
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* ButtonCorrect; // "Исправить": a correction of an accepted record
    QPushButton* Button8;
    QPushButton* Button4;
    QTimer* Timer1;
    QMenuBar* MainMenu;
    QMenu* MenuRefbooks;
    QAction* ActionWorkers;
    QAction* ActionProducts;
    QAction* ActionOperationTypes;
    QAction* ActionPrices;
    QAction* ActionTimesheet;
    QMenu* MenuReports;
    QAction* ActionPeriodReports;
    QAction* ActionExit;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void wireActions();
    void bindKeys();
    QRadioButton* shiftButton(int shift) const;
    void guarded(const std::function<void()>& action);
    // An operator's action on the listed records: the date field shows their date.
    void acting(const std::function<void()>& action);
    void settleDate();
    // Asks whether the listed date's month is closed and enables the record
    // commands accordingly.
    void followMonth();
    void applyRecordCommands();
    // The journal's own setting of "Выходной", told apart from the operator's.
    void markDayOff(const day_off::Mark& mark);

    AppContext& m_ctx;
    std::unique_ptr<TimesheetStore> m_timesheet;
    std::unique_ptr<RecordActions> m_actions;
    std::array<ui::QueryModel*, 4> m_models{};
    ui::GridBinding* m_grid = nullptr;
    // Gone before the grid and its binding: giving a shift query its filter
    // back redraws the grid.
    std::unique_ptr<JournalSearch> m_search;
    std::function<void()> m_timerHandler;
    QDate m_listedDate;
    QDate m_returnDate;
    ClosedMonthMark* m_monthMark = nullptr; // LabelMonthClosed
    RoleAccess m_access;
    RecordOpeners m_openers;
    QWidget* m_calendarPopup = nullptr;
    day_off::Mark m_dayOff;
    bool m_markingDayOff = false;
};
