#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace db {
class Query;
}

namespace ui {

struct GridColumn {
    QString field;
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
    int maxChars = 0;  // longer texts are cut, as a field of that width shows them
    int width = 0;     // initial width in pixels; 0 leaves the grid's default
    int decimals = -1; // fixed decimals for numbers (money: 2); -1 shows the general format
};

// A read-only table model over a query's visible rows, for grids and lookup combos.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QueryModel(db::Query& query, QList<GridColumn> columns, QObject* parent = nullptr);

    db::Query& query() const { return *m_query; }
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOfField(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static QString displayText(const QVariant& value, int decimals = -1);

private:
    QString cellText(int row, const GridColumn& column) const;

    db::Query* m_query;
    QList<GridColumn> m_columns;
};

} // namespace ui
