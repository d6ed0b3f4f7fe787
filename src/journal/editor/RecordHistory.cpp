/*
 * Shows a record's change history as a fold-out list: a checkable tool button shows or hides the
 * tree and turns its arrow. load clears the list, asks the owned HistoryReader for the record's
 * entries and, when it returns some, fill adds one row per entry with time, operator, action and
 * change lines. fill also puts the entry count into the button's title, and clear restores the
 * bare title.
 */
#include "RecordHistory.h"

#include "history/HistoryText.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString title = QStringLiteral("История");
} // namespace

RecordHistory::RecordHistory(db::Connection& connection, QWidget* parent)
    : QWidget(parent)
    , m_reader(std::make_unique<HistoryReader>(connection))
{
    setObjectName(QStringLiteral("RecordHistory"));
    HistoryToggle = new QToolButton(this);
    HistoryToggle->setObjectName(QStringLiteral("HistoryToggle"));
    HistoryToggle->setText(title);
    HistoryToggle->setCheckable(true);
    HistoryToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    HistoryToggle->setArrowType(Qt::RightArrow);
    HistoryToggle->setAutoRaise(true);

    // The list starts hidden with a right arrow on the toggle, matching the unchecked button.
    HistoryList = new QTreeWidget(this);
    HistoryList->setObjectName(QStringLiteral("HistoryList"));
    HistoryList->setAccessibleName(title);
    HistoryList->setColumnCount(4);
    HistoryList->setHeaderLabels({QStringLiteral("Время"), QStringLiteral("Оператор"),
                                  QStringLiteral("Действие"), QStringLiteral("Изменения")});
    HistoryList->setRootIsDecorated(false);
    // Rows of varying height with word wrap let the last column show every change line of an
    // entry.
    HistoryList->setUniformRowHeights(false);
    HistoryList->setWordWrap(true);
    HistoryList->header()->setStretchLastSection(true);
    // The first three columns get fixed starting widths of 110, 100 and 130; the changes column
    // stretches over the rest.
    HistoryList->setColumnWidth(0, 110);
    HistoryList->setColumnWidth(1, 100);
    HistoryList->setColumnWidth(2, 130);
    HistoryList->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HistoryToggle);
    layout->addWidget(HistoryList, 1);

    connect(HistoryToggle, &QToolButton::toggled, this, [this](bool open) {
        HistoryToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        HistoryList->setVisible(open);
    });
}

RecordHistory::~RecordHistory() = default;

void RecordHistory::clear()
{
    HistoryList->clear();
    HistoryToggle->setText(title);
}

void RecordHistory::load(int recordId)
{
    // Clearing first means a read that returns nothing leaves an empty list and the bare title,
    // not the previous record's entries.
    clear();
    if (const auto entries = m_reader->forRecord(recordId))
        fill(*entries);
}

void RecordHistory::fill(const std::vector<HistoryEntry>& entries)
{
    for (const HistoryEntry& entry : entries) {
        const QStringList lines =
            history_text::changeLines(entry.object, entry.oldValues, entry.newValues);
        auto* item = new QTreeWidgetItem(HistoryList);
        item->setText(0, history_text::timeText(entry.at));
        item->setText(1, history_text::operatorText(entry.login, entry.account));
        item->setText(2, history_text::recordActionText(entry.object, entry.action));
        item->setText(3, lines.join(QLatin1Char('\n')));
    }
    // For example, three entries give "История (3)"; an empty list that was read gives "(0)".
    HistoryToggle->setText(QStringLiteral("%1 (%2)").arg(title).arg(entries.size()));
}
