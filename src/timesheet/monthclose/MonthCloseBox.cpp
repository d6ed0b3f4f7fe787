/*
 * A row widget that shows whether the chosen month is closed and offers the close and open
 * buttons. It is backed by a MonthCloseFlow built on the shared connection and message service.
 * showMonth stores the month, and refresh asks the server and sets the label and the enabled
 * button from the answer. Each click passes through guardedSlot into runMonthAction, which either
 * asks for a journal date or refreshes after a change.
 */
#include "monthclose/MonthCloseBox.h"

#include "core/AppContext.h"
#include "core/DataModule.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

MonthCloseBox::MonthCloseBox(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_ctx(context)
    , m_flow(context.data.ADO_DB, context.messages)
{
    setObjectName(QStringLiteral("MonthCloseBox"));
    LabelMonthState = new QLabel(QStringLiteral("Месяц закрыт"), this);
    LabelMonthState->setObjectName(QStringLiteral("LabelMonthState"));
    LabelMonthState->setStyleSheet(
        QStringLiteral("QLabel { background: #b00000; color: white; font-weight: bold; "
                       "padding: 2px 8px; }"));
    LabelMonthState->hide();
    ButtonCloseMonth = namedButton(this, "ButtonCloseMonth", QStringLiteral("Закрыть месяц"));
    ButtonOpenMonth = namedButton(this, "ButtonOpenMonth", QStringLiteral("Открыть месяц"));
    // Both buttons stay hidden until a caller passes true.
    setManager(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelMonthState);
    layout->addWidget(ButtonCloseMonth);
    layout->addWidget(ButtonOpenMonth);

    connect(ButtonCloseMonth, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &MonthCloseBox::ButtonCloseMonthClick));
    connect(ButtonOpenMonth, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &MonthCloseBox::ButtonOpenMonthClick));
}

void MonthCloseBox::setManager(bool manager)
{
    ButtonCloseMonth->setVisible(manager);
    ButtonOpenMonth->setVisible(manager);
}

void MonthCloseBox::showMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    refresh();
}

void MonthCloseBox::refresh()
{
    // Everything is reset before asking, so a server without closed months leaves no label and
    // both buttons disabled.
    LabelMonthState->hide();
    ButtonCloseMonth->setEnabled(false);
    ButtonOpenMonth->setEnabled(false);
    const std::optional<bool> closed = m_flow.isClosed(m_year, m_month);
    if (!closed)
        return;
    LabelMonthState->setText(
        QStringLiteral("Месяц %1 закрыт").arg(month_closing::monthText(m_year, m_month)));
    // Closed shows the label and enables only opening; not closed hides it and enables only
    // closing.
    LabelMonthState->setVisible(*closed);
    ButtonCloseMonth->setEnabled(!*closed);
    ButtonOpenMonth->setEnabled(*closed);
}

void MonthCloseBox::runMonthAction(const std::function<MonthCloseFlow::Outcome()>& action)
{
    MonthCloseFlow::Outcome outcome;
    try {
        outcome = action();
    } catch (...) {
        // Another operator may have closed or opened it meanwhile: show what holds now.
        try {
            // An error from this refresh is dropped, so the action's own error is the one
            // rethrown.
            refresh();
        } catch (...) {
        }
        throw;
    }
    // A chosen journal date takes precedence, and the box is not refreshed then, since the month
    // did not change.
    if (outcome.showAt)
        emit journalDateRequested(*outcome.showAt);
    else if (outcome.changed)
        refresh();
}

void MonthCloseBox::ButtonCloseMonthClick()
{
    runMonthAction([this] { return m_flow.closeMonth(m_year, m_month, window()); });
}

void MonthCloseBox::ButtonOpenMonthClick()
{
    runMonthAction([this] { return m_flow.openMonth(m_year, m_month); });
}
