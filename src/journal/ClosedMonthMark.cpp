/*
 * A red label that is shown while the listed date's month is closed on the server. follow() first
 * clears the flag and hides the label. So an invalid date, an exception from the server or an
 * answer with no value all leave the mark off and the month treated as open.
 */
#include "ClosedMonthMark.h"

ClosedMonthMark::ClosedMonthMark(db::Connection& connection, QWidget* parent)
    : QLabel(QStringLiteral("Месяц закрыт"), parent)
    , m_months(connection)
{
    setObjectName(QStringLiteral("LabelMonthClosed"));
    setStyleSheet(QStringLiteral("QLabel { background: #b00000; color: white; font-weight: bold; "
                                 "padding: 2px 8px; }"));
    hide();
}

void ClosedMonthMark::follow(const QDate& date)
{
    m_closed = false;
    hide();
    if (!date.isValid())
        return;
    const std::optional<bool> closed = m_months.isClosed(date.year(), date.month());
    m_closed = closed.value_or(false);
    setVisible(m_closed);
    setToolTip(m_closed ? QStringLiteral("Месяц %1 закрыт: записи за него только просматриваются.")
                              .arg(month_closing::monthText(date.year(), date.month()))
                        : QString());
}
