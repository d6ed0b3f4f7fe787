/*
 * Shows the record count, hours and money under the grid, using the ShiftTotals computed from the
 * followed query. follow() moves the single resetDone connection to the new query, so only the
 * shown shift triggers recounts. Before the first follow(), the labels show a default-built
 * ShiftTotals.
 */
#include "JournalTotalsBar.h"

#include "ShiftTotals.h"
#include "db/Query.h"

#include <QHBoxLayout>
#include <QLabel>

JournalTotalsBar::JournalTotalsBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TotalsBar"));
    const auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    LabelRecordCount = makeLabel("LabelRecordCount");
    LabelHours = makeLabel("LabelHours");
    LabelMoney = makeLabel("LabelMoney");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelRecordCount);
    layout->addSpacing(24);
    layout->addWidget(LabelHours);
    layout->addSpacing(24);
    layout->addWidget(LabelMoney);
    layout->addStretch();
    // The labels are filled at once, from empty totals, because no query is followed yet.
    recount();
}

void JournalTotalsBar::follow(db::Query& query)
{
    if (m_query == &query)
        return;
    // The old connection is dropped first, so a hidden shift's reloads cannot overwrite the shown
    // totals.
    disconnect(m_rowsChanged);
    m_query = &query;
    // Every change of the shown rows (an open, a close, a filter, a sort) ends with it.
    m_rowsChanged = connect(m_query, &db::Query::resetDone, this, &JournalTotalsBar::recount);
    recount();
}

void JournalTotalsBar::recount()
{
    const ShiftTotals totals = m_query ? totalsOf(*m_query) : ShiftTotals();
    LabelRecordCount->setText(totals.recordsText());
    LabelHours->setText(totals.hoursText());
    LabelMoney->setText(totals.moneyText());
}
