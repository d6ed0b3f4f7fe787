#pragma once

#include <QAbstractProxyModel>
#include <QList>

namespace ui {

class QueryModel;

// What a grid shows of a query model: only the columns that are not hidden.
// Hiding columns in the view alone would still expose them to screen readers,
// which walk the model's columns.
class ShownColumnsModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit ShownColumnsModel(QueryModel& source);

    // The query model's column shown as `column`; -1 when there is none.
    int sourceColumn(int column) const;
    // Where the query model's `sourceColumn` is shown; -1 when it is hidden.
    int shownColumn(int sourceColumn) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void forwardDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles);
    void forwardHeaderDataChanged(Qt::Orientation orientation, int first, int last);

    QList<int> m_sourceColumns;
};

} // namespace ui
