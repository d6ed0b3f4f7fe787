/*
 * Holds the norm rows of one operation in memory for the grid. reload copies id, norma, price and
 * prize from the query into m_rows, and an id of 0 marks the unwritten new row kept at the end.
 * convert turns typed text into a checked value, and write sends it to norm_store at once,
 * inserting the new row or updating a read one, so the cached row matches the table after each
 * successful write.
 */
#include "NormTableModel.h"

#include "NormFormat.h"
#include "NormStore.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "rules/Amount.h"

namespace {

norm_store::Field fieldOf(int column)
{
    switch (column) {
    case NormTableModel::PriceColumn:
        return norm_store::Field::Price;
    case NormTableModel::PrizeColumn:
        return norm_store::Field::Prize;
    default:
        return norm_store::Field::Norma;
    }
}

// Null equals only null; other values compare as doubles, so the same number held as an int or as
// a double counts as equal and write skips it.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

} // namespace

NormTableModel::NormTableModel(db::Query& norm, QObject* parent)
    : QAbstractTableModel(parent)
    , m_norm(norm)
{
}

void NormTableModel::reload()
{
    // This is recorded before the read because the swap below replaces m_rows; a new row that
    // exists now is added again after the rows just read.
    const bool keepNewRow = newRow() >= 0;
    // Read first: a failed read leaves the grid showing the rows it had.
    m_norm.reopen();
    std::vector<Row> rows;
    rows.reserve(m_norm.rowCount() + 1);
    const int idColumn = m_norm.fieldIndex(QStringLiteral("id"));
    const int columns[3] = {m_norm.fieldIndex(QStringLiteral("norma")),
                            m_norm.fieldIndex(QStringLiteral("price")),
                            m_norm.fieldIndex(QStringLiteral("prize"))};
    for (int r = 0; r < m_norm.rowCount(); ++r) {
        Row row;
        row.id = m_norm.valueAt(r, idColumn).toInt();
        for (int c = 0; c < 3; ++c)
            row.values[c] = m_norm.valueAt(r, columns[c]);
        rows.push_back(row);
    }
    // An operation with no rows gets a new row, so the grid has a cell to type into: 0 rows read
    // give one row with id 0.
    if (keepNewRow || rows.empty())
        rows.push_back(Row{});
    // The reset wraps only the swap, so views keep seeing the old rows until the new ones are
    // fully built.
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
}

int NormTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NormTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant NormTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QVariant& value = m_rows[index.row()].values[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        if (value.isNull())
            return QString();
        return index.column() == PriceColumn ? norm_format::price(value.toDouble())
                                             : QString::number(value.toLongLong());
    case Qt::EditRole:
        if (value.isNull())
            return QString();
        // Editing shows the full value from editText rather than the rounded display, so opening a
        // price cell and leaving it compares equal and writes nothing.
        return index.column() == PriceColumn ? norm_format::editText(value.toDouble())
                                             : QString::number(value.toLongLong());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant NormTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return isNewRow(section) ? QStringLiteral("*") : QString();
    switch (section) {
    case NormaColumn:
        return QStringLiteral("Норматив");
    case PriceColumn:
        return QStringLiteral("Цена");
    case PrizeColumn:
        return QStringLiteral("Премия, %");
    default:
        return {};
    }
}

Qt::ItemFlags NormTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool NormTableModel::isNewRow(int row) const
{
    // A row counts as new only when it is in range and carries id 0; -1 or a row past the end is
    // not new.
    return row >= 0 && row < rowCount() && m_rows[row].id == 0;
}

int NormTableModel::newRow() const
{
    return !m_rows.empty() && m_rows.back().id == 0 ? rowCount() - 1 : -1;
}

int NormTableModel::writtenRowCount() const
{
    return rowCount() - (newRow() >= 0 ? 1 : 0);
}

int NormTableModel::appendNewRow()
{
    // A second call while a new row exists returns that row instead of adding another, which keeps
    // at most one new row.
    if (newRow() >= 0)
        return newRow();
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back(Row{});
    endInsertRows();
    return row;
}

void NormTableModel::dropNewRow()
{
    const int row = newRow();
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.pop_back();
    endRemoveRows();
}

int NormTableModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[row].id : 0;
}

int NormTableModel::rowOfId(int id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (m_rows[row].id == id)
            return row;
    }
    return -1;
}

QVariant NormTableModel::convert(int column, const QString& text) const
{
    // The column's header text names the field in error messages, for example «Цена» for a price.
    const QString label = headerData(column, Qt::Horizontal).toString();
    const QVariant value = column == PriceColumn ? norm_format::number(text, label)
                                                 : norm_format::wholeNumber(text, label);
    if (!value.isNull()) {
        if (const auto refusal = rules::amountRefusal(value.toDouble(), label))
            throw db::ConversionError(*refusal);
    }
    return value;
}

NormTableModel::Write NormTableModel::write(int row, int column, const QVariant& value,
                                            int operationId)
{
    // An unchanged value, as after opening and leaving a cell, writes nothing and returns
    // Unchanged.
    if (row < 0 || row >= rowCount() || sameValue(m_rows[row].values[column], value))
        return Write::Unchanged;
    Row& target = m_rows[row];
    const norm_store::Field field = fieldOf(column);
    // The insert gives the new row its id, which makes it a written row: newRow() no longer finds
    // it.
    if (target.id == 0)
        target.id = norm_store::insert(m_norm.connection(), operationId, field, value);
    else if (!norm_store::update(m_norm.connection(), target.id, field, value))
        return Write::RowGone;
    target.values[column] = value;
    emit dataChanged(index(row, column), index(row, column));
    // The row header changes too, because a new row that got its id loses its "*".
    emit headerDataChanged(Qt::Vertical, row, row);
    return Write::Written;
}

void NormTableModel::removeWritten(int row, int operationId)
{
    // The new row exists only in memory and an out-of-range row has no id, so neither reaches the
    // server.
    if (isNewRow(row) || row < 0 || row >= rowCount())
        return;
    norm_store::removeUnlessLast(m_norm.connection(), operationId, m_rows[row].id);
}
