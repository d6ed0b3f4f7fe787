/*
 * Runs the operator's side of closing and opening a month over MonthClosing. Problems come first,
 * shown in MonthProblemsDialog through a replaceable callback, then a yes/no question, then the
 * server call. Outcome tells the caller whether the month changed or which date to open in the
 * journal.
 */
#include "monthclose/MonthCloseFlow.h"

#include "core/MessageService.h"
#include "monthclose/MonthProblemsDialog.h"

#include <algorithm>

MonthCloseFlow::MonthCloseFlow(db::Connection& connection, MessageService& messages)
    : m_months(connection)
    , m_messages(messages)
    , m_showProblems([](MonthProblemsDialog& dialog) { dialog.exec(); })
{
}

std::optional<bool> MonthCloseFlow::isClosed(int year, int month)
{
    return m_months.isClosed(year, month);
}

MonthCloseFlow::Outcome MonthCloseFlow::closeMonth(int year, int month, QWidget* parent)
{
    const std::vector<MonthProblem> problems = m_months.problems(year, month);
    if (!problems.empty()) {
        MonthProblemsDialog dialog(year, month, problems, parent);
        m_showProblems(dialog);
        // The choice stays Cancel when the dialog is dismissed without its buttons, so closing the
        // window counts as cancelling.
        if (dialog.choice() == MonthProblemsDialog::Choice::ShowInJournal)
            return {false, dialog.chosenDate()};
        if (dialog.choice() != MonthProblemsDialog::Choice::Close)
            return {};
    }
    // The question is asked even when there are no problems; with problems it carries their
    // counts.
    if (!m_messages.askQuestion(month_close::closeQuestion(year, month, problems),
                                month_close::questionTitle))
        return {};
    // A refusal from the server throws here after the operator said yes, and no Outcome is
    // returned.
    m_months.close(year, month);
    return {true, std::nullopt};
}

MonthCloseFlow::Outcome MonthCloseFlow::openMonth(int year, int month)
{
    if (!m_messages.askQuestion(month_close::openQuestion(year, month), month_close::questionTitle))
        return {};
    m_months.open(year, month);
    return {true, std::nullopt};
}

namespace month_close {

QString closeQuestion(int year, int month, const std::vector<MonthProblem>& problems)
{
    QString text = QStringLiteral("Закрыть месяц %1?").arg(month_closing::monthText(year, month));
    if (problems.empty())
        return text;
    const auto unaccepted = std::count_if(problems.begin(), problems.end(), [](const auto& p) {
        return p.kind == MonthProblem::Kind::Unaccepted;
    });
    // Each problem that is not Unaccepted is a day over 24 hours: 5 problems with 3 unaccepted
    // give 2 long days.
    const auto longDays = qsizetype(problems.size()) - unaccepted;
    text += QStringLiteral("\nЗамечаний: %1 (не принято записей: %2, дней больше 24 часов: %3).")
                .arg(problems.size())
                .arg(unaccepted)
                .arg(longDays);
    return text;
}

QString openQuestion(int year, int month)
{
    return QStringLiteral("Открыть месяц %1? Записи за него снова можно будет изменять.")
        .arg(month_closing::monthText(year, month));
}

} // namespace month_close
