#pragma once

#include <QAbstractTableModel>
#include <QVariant>

#include <vector>

namespace db {
class Query;
}

// The norm rows of one operation for editing in place: the rows read from the
// table, and at most one new row at the end that exists only in the grid
// until a value is typed into it.
class NormTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NormaColumn, PriceColumn, PrizeColumn };

    // `norm` holds the operation's rows; it is re-read by reload().
    explicit NormTableModel(db::Query& norm, QObject* parent = nullptr);

    // Re-reads the rows; a new row not yet written stays at the end. An empty
    // list gets a new row to type into.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool isNewRow(int row) const;
    int newRow() const; // -1 without a new row
    int writtenRowCount() const;
    int appendNewRow(); // the new row, appended when there is none
    void dropNewRow();
    int idAt(int row) const; // 0 for the new row
    int rowOfId(int id) const;

    // The value typed into a cell; throws db::ConversionError when the text
    // is not a number of the column's kind.
    QVariant convert(int column, const QString& text) const;
    enum class Write { Unchanged, Written, RowGone };
    // Writes a changed value at once: a new row is inserted with the given
    // operation id. RowGone when another operator deleted the row meanwhile.
    Write write(int row, int column, const QVariant& value, int operationId);
    // Deletes a written row unless the server holds no other row of the operation.
    void removeWritten(int row, int operationId);

private:
    struct Row {
        int id = 0; // 0: the new row, not yet written
        QVariant values[3];
    };

    db::Query& m_norm;
    std::vector<Row> m_rows;
};
