#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

// Reports every double-click on a grid's rows area, also on an empty grid
// where no row is under the mouse.
class GridDoubleClick : public QObject {
    Q_OBJECT
public:
    GridDoubleClick(QAbstractItemView& grid, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_handler;
};
