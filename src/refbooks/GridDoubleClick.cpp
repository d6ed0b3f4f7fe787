/*
 * Turns every double-click on the grid's viewport into a call of the handler, and returning true
 * keeps the view's own double-click handling from running.
 */
#include "GridDoubleClick.h"

#include <QAbstractItemView>
#include <QEvent>

GridDoubleClick::GridDoubleClick(QAbstractItemView& grid, std::function<void()> handler)
    : QObject(&grid)
    , m_handler(std::move(handler))
{
    grid.viewport()->installEventFilter(this);
}

bool GridDoubleClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        m_handler();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
