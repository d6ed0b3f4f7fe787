/*
 * Ties a QTableView to a QueryModel so that the grid's selected row and the query's current row
 * follow each other. setModel wraps the model in a shown-columns model, applies column widths and
 * connects both directions. m_syncing blocks the echo when one side moves the other. Focus from
 * the keyboard or the program reselects the query's row.
 */
#include "GridBinding.h"

#include "QueryModel.h"
#include "ShownColumnsModel.h"
#include "db/Query.h"

#include <QFocusEvent>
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
    // Rows are six pixels taller than the font.
    m_view.verticalHeader()->setDefaultSectionSize(m_view.fontMetrics().height() + 6);
    QFont titleFont = m_view.horizontalHeader()->font();
    titleFont.setBold(true);
    m_view.horizontalHeader()->setFont(titleFont);
    m_view.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view.installEventFilter(this);
}

void GridBinding::setModel(QueryModel* model)
{
    // Disconnecting first means a second setModel leaves no handlers from the previous model
    // behind.
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    m_shown = nullptr;
    if (model) {
        // One shown-columns model per query model, living as long as it does.
        m_shown = model->findChild<ShownColumnsModel*>(QString(), Qt::FindDirectChildrenOnly);
        if (!m_shown)
            m_shown = new ShownColumnsModel(*model);
    }
    // The view makes a new selection model for every model it is given.
    QItemSelectionModel* previousSelection = m_view.selectionModel();
    m_view.setModel(m_shown);
    // The old selection model is deleted later, and only when the view really replaced it.
    if (previousSelection && previousSelection != m_view.selectionModel())
        previousSelection->deleteLater();
    // A null model leaves the view empty and unconnected.
    if (!model)
        return;
    applyColumns();
    Query& query = model->query();
    m_connections << connect(&query, &Query::currentRowChanged, this,
                             [this](int) { selectCurrentRow(); });
    m_connections << connect(m_shown, &QAbstractItemModel::modelReset, this,
                             [this] { selectCurrentRow(); });
    m_connections << connect(m_view.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                             [this](const QModelIndex& current) {
                                 if (m_syncing || !m_model || !current.isValid())
                                     return;
                                 m_syncing = true;
                                 // View rows count from 0 and query rows from 1, so view row 0
                                 // moves the query to row 1.
                                 m_model->query().goToRow(current.row() + 1);
                                 m_syncing = false;
                             });
    selectCurrentRow();
}

int GridBinding::modelColumn(int column) const
{
    return m_shown ? m_shown->sourceColumn(column) : -1;
}

int GridBinding::gridColumn(int modelColumn) const
{
    return m_shown ? m_shown->shownColumn(modelColumn) : -1;
}

void GridBinding::applyColumns()
{
    const auto& columns = m_model->columns();
    for (int column = 0; column < m_shown->columnCount(); ++column) {
        // Each shown column takes the width of the source column behind it. A width of 0 or less
        // keeps the view's default.
        const int width = columns[m_shown->sourceColumn(column)].width;
        if (width > 0)
            m_view.setColumnWidth(column, width);
    }
}

void GridBinding::selectCurrentRow()
{
    if (m_syncing || !m_model)
        return;
    m_syncing = true;
    // For example, query row 1 selects view row 0, while a row number of 0 gives -1 and clears the
    // selection.
    const int row = m_model->query().rowNumber() - 1;
    // Rows beyond the shown model's count, or a model with no columns, clear the selection instead
    // of selecting an invalid index.
    if (row >= 0 && row < m_shown->rowCount() && m_shown->columnCount() > 0) {
        const QModelIndex index = m_shown->index(row, 0);
        m_view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        m_view.scrollTo(index);
    } else {
        m_view.selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void GridBinding::showCurrentRowOnFocus()
{
    if (!m_model || m_shown->rowCount() == 0 || m_shown->columnCount() == 0)
        return;
    Query& query = m_model->query();
    // A query row outside the grid's rows is moved to the first row, so a focused grid always
    // shows a selected row.
    if (query.rowNumber() < 1 || query.rowNumber() > m_shown->rowCount())
        query.goToRow(1); // selects the row through currentRowChanged
    selectCurrentRow();
}

bool GridBinding::eventFilter(QObject* watched, QEvent* event)
{
    // A click chooses its own row; the keyboard and the program land on the current one.
    if (watched == &m_view && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        showCurrentRowOnFocus(); // only moves within the fetched rows: nothing here throws
    // The event is never consumed, so the view still handles focus itself.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
