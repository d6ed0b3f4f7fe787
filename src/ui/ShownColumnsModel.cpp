/*
 * A column-only proxy over a QueryModel. Rows pass one to one, and m_sourceColumns lists, in
 * source order, the columns not marked hidden, so shown column n is source column
 * m_sourceColumns[n]. The list is fixed at construction: hidden flags changed later are not seen.
 * Source resets, cell changes and header changes are forwarded with their columns remapped.
 */
#include "ShownColumnsModel.h"

#include "QueryModel.h"

namespace ui {

ShownColumnsModel::ShownColumnsModel(QueryModel& source)
    : QAbstractProxyModel(&source)
{
    const auto& columns = source.columns();
    // With columns A, B (hidden) and C, the list becomes [0, 2], so shown column 1 is source
    // column 2.
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].hidden)
            m_sourceColumns << i;
    }
    // The list is filled before the source is attached, so columnCount is already right when views
    // first ask.
    setSourceModel(&source);
    // A query model only ever resets, or changes cells and titles in place.
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this,
            &ShownColumnsModel::beginResetModel);
    connect(&source, &QAbstractItemModel::modelReset, this, &ShownColumnsModel::endResetModel);
    connect(&source, &QAbstractItemModel::dataChanged, this,
            &ShownColumnsModel::forwardDataChanged);
    connect(&source, &QAbstractItemModel::headerDataChanged, this,
            &ShownColumnsModel::forwardHeaderDataChanged);
}

int ShownColumnsModel::sourceColumn(int column) const
{
    // A shown column out of range gives -1, and the source's index() then returns an invalid
    // index.
    return column >= 0 && column < m_sourceColumns.size() ? m_sourceColumns[column] : -1;
}

int ShownColumnsModel::shownColumn(int sourceColumn) const
{
    // indexOf gives -1 for a hidden or unknown column; with [0, 2], source column 1 gives -1.
    return static_cast<int>(m_sourceColumns.indexOf(sourceColumn));
}

QModelIndex ShownColumnsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ShownColumnsModel::parent(const QModelIndex&) const
{
    return {};
}

int ShownColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sourceModel()->rowCount();
}

int ShownColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sourceColumns.size());
}

QModelIndex ShownColumnsModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return sourceModel()->index(proxyIndex.row(), sourceColumn(proxyIndex.column()));
}

QModelIndex ShownColumnsModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // A hidden source column maps to -1, which index() turns into an invalid index.
    return index(sourceIndex.row(), shownColumn(sourceIndex.column()));
}

QVariant ShownColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(sourceColumn(section), orientation, role);
    return sourceModel()->headerData(section, orientation, role);
}

void ShownColumnsModel::forwardDataChanged(const QModelIndex& topLeft,
                                           const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (m_sourceColumns.isEmpty())
        return;
    // A change is widened to every shown column of the changed rows, because a source range may
    // span hidden columns. With no shown columns, nothing is sent.
    emit dataChanged(index(topLeft.row(), 0),
                     index(bottomRight.row(), static_cast<int>(m_sourceColumns.size()) - 1), roles);
}

void ShownColumnsModel::forwardHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Vertical) {
        emit headerDataChanged(orientation, first, last);
        return;
    }
    QList<int> shown;
    // Source sections are mapped one by one. For example, first 1 and last 2 over [0, 2] give only
    // shown column 1. The emitted range runs from the first shown column found to the last, which
    // holds because shown order follows source order.
    for (int column = first; column <= last; ++column) {
        if (const int at = shownColumn(column); at >= 0)
            shown << at;
    }
    if (!shown.isEmpty())
        emit headerDataChanged(orientation, shown.first(), shown.last());
}

} // namespace ui
