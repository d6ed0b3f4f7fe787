#pragma once

#include <QObject>

class QTableView;

namespace ui {

class QueryModel;
class ShownColumnsModel;

// Shows a query model in a grid with whole-row selection and only the columns
// that are not hidden, and keeps the grid's selected row and the query's
// current row in step both ways. A grid that gets the focus from the keyboard
// shows the query's current row, or the first row when there is none. Titles
// are bold and centred.
class GridBinding : public QObject {
    Q_OBJECT
public:
    GridBinding(QTableView& view, QObject* parent = nullptr);

    void setModel(QueryModel* model);
    QueryModel* model() const { return m_model; }

    // The query model's column shown in the grid's `column`; -1 when there is none.
    int modelColumn(int column) const;
    // The grid's column showing the query model's `modelColumn`; -1 when it is hidden.
    int gridColumn(int modelColumn) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectCurrentRow();
    void showCurrentRowOnFocus();
    void applyColumns();

    QTableView& m_view;
    QueryModel* m_model = nullptr;
    ShownColumnsModel* m_shown = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_syncing = false;
};

} // namespace ui
