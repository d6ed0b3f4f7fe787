#pragma once

#include "timesheet/MonthClosing.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// What would be wrong to close in a month, one line per unaccepted record and
// per day over 24 hours. The operator goes on to closing, cancels, or opens a
// line's date in the journal.
class MonthProblemsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Cancel, Close, ShowInJournal };

    MonthProblemsDialog(int year, int month, const std::vector<MonthProblem>& problems,
                        QWidget* parent = nullptr);

    [[nodiscard]] Choice choice() const { return m_choice; }
    // The date of the line opened in the journal.
    [[nodiscard]] QDate chosenDate() const { return m_date; }

    // Opens the line's date in the journal (the button, a double-click, Enter).
    void showLine(int row);

    QLabel* LabelProblems;
    QTableWidget* GridProblems;
    QPushButton* ButtonShow;  // "Показать в журнале"
    QPushButton* ButtonClose; // "Закрыть месяц…"
    QPushButton* ButtonCancel;

private:
    std::vector<QDate> m_dates;
    Choice m_choice = Choice::Cancel;
    QDate m_date;
};
