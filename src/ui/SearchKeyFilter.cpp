/*
 * Moves a list's current row on Up and Down from its search field, and decides by the Swallow mode
 * which other keys reach the field.
 */
#include "SearchKeyFilter.h"

#include "db/Query.h"

#include <QKeyEvent>

SearchKeyFilter::SearchKeyFilter(db::Query& query, Swallow swallow, QObject* parent)
    : SearchKeyFilter([&query]() -> db::Query& { return query; }, swallow, parent)
{
}

SearchKeyFilter::SearchKeyFilter(std::function<db::Query&()> query, Swallow swallow,
                                 QObject* parent)
    : QObject(parent)
    , m_query(std::move(query))
    , m_swallow(swallow)
{
}

bool SearchKeyFilter::passesToField(const QKeyEvent& event, Swallow swallow)
{
    // In ArrowsOnly mode every key other than Up and Down reaches the field.
    if (swallow == Swallow::ArrowsOnly)
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool SearchKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Up and Down are always swallowed after moving the row, so the field's cursor does not move.
    if (key->key() == Qt::Key_Up) {
        m_query().prior();
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        m_query().next();
        return true;
    }
    // True swallows the key. In EveryKeyDown mode, keys that type nothing and are not in the list
    // above are swallowed too.
    return !passesToField(*key, m_swallow);
}
