#pragma once

#include <QObject>

class QTableView;

namespace ui {

class QueryModel;

// Shows a query model in a grid with whole-row selection, hides the hidden
// columns, and keeps the grid's selected row and the query's current row in
// step both ways. Titles are bold and centred.
class GridBinding : public QObject {
    Q_OBJECT
public:
    GridBinding(QTableView& view, QObject* parent = nullptr);

    void setModel(QueryModel* model);
    QueryModel* model() const { return m_model; }

private:
    void selectCurrentRow();
    void applyColumns();

    QTableView& m_view;
    QueryModel* m_model = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_syncing = false;
};

} // namespace ui
