#pragma once

#include "timesheet/MonthClosing.h"

#include <QDate>
#include <QLabel>

namespace db {
class Connection;
} // namespace db

// "Месяц закрыт" above the journal's grid: asks the server once per listed
// date whether its month is closed. A server without closed months shows no
// mark and says nothing.
class ClosedMonthMark : public QLabel {
    Q_OBJECT
public:
    ClosedMonthMark(db::Connection& connection, QWidget* parent);

    // Throws DatabaseError; the mark is off until the server has answered.
    void follow(const QDate& date);
    [[nodiscard]] bool isClosed() const { return m_closed; }

private:
    MonthClosing m_months;
    bool m_closed = false;
};
