#pragma once

#include "timesheet/MonthClosing.h"

#include <QDate>
#include <functional>
#include <optional>

class MessageService;
class MonthProblemsDialog;
class QWidget;

namespace db {
class Connection;
} // namespace db

// Closing and opening a month as the administrator and the economist do it:
// first what would be wrong to close, then the question, then the server.
class MonthCloseFlow {
public:
    struct Outcome {
        bool changed = false;        // the month was closed or opened
        std::optional<QDate> showAt; // a line to open in the journal at its date
    };
    // Shows the list modally; tests look at it instead.
    using ShowProblems = std::function<void(MonthProblemsDialog& dialog)>;

    MonthCloseFlow(db::Connection& connection, MessageService& messages);

    // What the server says of the month now; nothing on a server without closed months.
    [[nodiscard]] std::optional<bool> isClosed(int year, int month);

    // Throw DatabaseError with the server's refusal; nothing changes then.
    Outcome closeMonth(int year, int month, QWidget* parent);
    Outcome openMonth(int year, int month);

    void setShowProblems(ShowProblems show) { m_showProblems = std::move(show); }

private:
    MonthClosing m_months;
    MessageService& m_messages;
    ShowProblems m_showProblems;
};

namespace month_close {
inline const QString questionTitle = QStringLiteral("Закрытие месяца");
// "Закрыть месяц 02.2024?" and, when something is wrong, how much.
QString closeQuestion(int year, int month, const std::vector<MonthProblem>& problems);
QString openQuestion(int year, int month);
} // namespace month_close
