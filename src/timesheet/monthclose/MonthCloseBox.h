#pragma once

#include "monthclose/MonthCloseFlow.h"

#include <QDate>
#include <QWidget>

struct AppContext;
class QLabel;
class QPushButton;

// The shown month's state and the two actions that change it: "Месяц закрыт",
// "Закрыть месяц", "Открыть месяц". The buttons show only for whoever closes
// months (the administrator, the economist); the one that applies is enabled.
class MonthCloseBox : public QWidget {
    Q_OBJECT
public:
    MonthCloseBox(AppContext& context, QWidget* parent);

    void setManager(bool manager);
    // Asks the server about the month (one statement). Throws DatabaseError.
    void showMonth(int year, int month);
    [[nodiscard]] MonthCloseFlow& flow() { return m_flow; }

    void ButtonCloseMonthClick();
    void ButtonOpenMonthClick();

    QLabel* LabelMonthState;
    QPushButton* ButtonCloseMonth;
    QPushButton* ButtonOpenMonth;

signals:
    // A line of the month's problems is to be shown in the journal.
    void journalDateRequested(const QDate& date);

private:
    void runMonthAction(const std::function<MonthCloseFlow::Outcome()>& action);
    void refresh();

    AppContext& m_ctx;
    MonthCloseFlow m_flow;
    int m_year = 0;
    int m_month = 0;
};
