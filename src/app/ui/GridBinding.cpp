/*
 * Binds a QTableView to a QueryModel so that the grid's selected row and the query's current row
 * follow each other. The constructor fixes single whole-row selection, read-only cells and the row
 * height. setModel connects the two directions, and selectCurrentRow does the query-to-grid
 * direction. The shared m_syncing flag stops each direction from echoing back into the other, and
 * the query's row numbers start at 1 while the grid's start at 0.
 */
#include "GridBinding.h"

#include "QueryModel.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace ui {

using db::Query;

GridBinding::GridBinding(QTableView& view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{
    m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view.setSelectionMode(QAbstractItemView::SingleSelection);
    m_view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the grid instead of walking its cells.
    m_view.setTabKeyNavigation(false);
    // Each row is the font's height plus 6 pixels of padding.
    m_view.verticalHeader()->setDefaultSectionSize(m_view.fontMetrics().height() + 6);
    QFont titleFont = m_view.horizontalHeader()->font();
    titleFont.setBold(true);
    m_view.horizontalHeader()->setFont(titleFont);
    m_view.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void GridBinding::setModel(QueryModel* model)
{
    // The old model's query must stop driving this grid before another model takes its place.
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    // The view makes a new selection model for every model it is given.
    QItemSelectionModel* previousSelection = m_view.selectionModel();
    m_view.setModel(model);
    // The old selection model is scheduled for deletion only when the view actually made a new
    // one, so a model given twice keeps its selection model.
    if (previousSelection && previousSelection != m_view.selectionModel())
        previousSelection->deleteLater();
    if (!model)
        return;
    applyColumns();
    Query& query = model->query();
    m_connections << connect(&query, &Query::currentRowChanged, this,
                             [this](int) { selectCurrentRow(); });
    m_connections << connect(model, &QAbstractItemModel::modelReset, this,
                             [this] { selectCurrentRow(); });
    m_connections << connect(m_view.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                             [this](const QModelIndex& current) {
                                 if (m_syncing || !m_model || !current.isValid())
                                     return;
                                 m_syncing = true;
                                 // Grid row 0 is query row 1. m_syncing makes the query's own
                                 // currentRowChanged signal return early from selectCurrentRow.
                                 m_model->query().goToRow(current.row() + 1);
                                 m_syncing = false;
                             });
    // The grid starts on the query's current row without waiting for the query to move.
    selectCurrentRow();
}

void GridBinding::applyColumns()
{
    const auto& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        m_view.setColumnHidden(i, columns[i].hidden);
        if (columns[i].width > 0)
            m_view.setColumnWidth(i, columns[i].width);
    }
}

void GridBinding::selectCurrentRow()
{
    if (m_syncing || !m_model)
        return;
    m_syncing = true;
    // A row number of 0 or less gives row -1 here: there is no current row, so the selection is
    // cleared.
    const int row = m_model->query().rowNumber() - 1;
    if (row >= 0) {
        int column = 0;
        // The current index goes to the first visible column. With columns 0 and 1 hidden, it
        // lands on column 2.
        while (column < m_model->columnCount() && m_view.isColumnHidden(column))
            ++column;
        const QModelIndex index = m_model->index(row, column);
        m_view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        m_view.scrollTo(index);
    } else {
        m_view.selectionModel()->clearSelection();
    }
    m_syncing = false;
}

} // namespace ui
