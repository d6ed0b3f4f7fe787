/*
 * Presents a db::Query's rows as a read-only table whose columns come from a GridColumn list, each
 * naming a query field. Each cell is looked up by field name on every request, formatted by its
 * value's type and cut to the column's maxChars, with the whole text offered as a tooltip. The
 * query's reset signals drive the model's reset, so attached views reload when the query resets.
 */
#include "QueryModel.h"

#include "db/Query.h"
#include "rules/NumberFormat.h"

#include <QDateTime>
#include <QFont>

namespace ui {

using db::Query;

QueryModel::QueryModel(Query& query, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_query(&query)
    , m_columns(std::move(columns))
{
    // The query must send aboutToReset before resetDone, or the begin/end reset pairing that views
    // rely on breaks.
    connect(&query, &Query::aboutToReset, this, &QueryModel::beginResetModel);
    connect(&query, &Query::resetDone, this, &QueryModel::endResetModel);
}

int QueryModel::columnOfField(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Field names match regardless of case, so "name" finds a column listed as "NAME"; the
        // first match wins, and no match gives -1.
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString QueryModel::displayText(const QVariant& value, int decimals)
{
    // A null value shows as empty text, whatever its type.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // With decimals 2, a money value 12.5 goes to formatFixed with two places; with -1 it goes
        // to formatGeneral.
        return decimals >= 0 ? rules::formatFixed(value.toDouble(), decimals)
                             : rules::formatGeneral(value.toDouble());
    case QMetaType::QDate:
        return rules::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return value.toString();
    }
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, a missing query or a column past the list gives an empty QVariant for
    // every role.
    if (!index.isValid() || !m_query || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cellText(index.row(), column);
        // With maxChars 10, a 14-character text shows its first 10 characters, while the tooltip
        // role gives all 14.
        if (column.maxChars > 0 && text.size() > column.maxChars)
            text.truncate(column.maxChars);
        return text;
    }
    case Qt::ToolTipRole: {
        // A text the column cuts is shown whole when the pointer rests on it.
        const QString text = cellText(index.row(), column);
        return column.maxChars > 0 && text.size() > column.maxChars ? QVariant(text) : QVariant();
    }
    case Qt::EditRole:
        // The edit role gives the raw value, neither formatted nor cut.
        return m_query->valueAt(index.row(), m_query->fieldIndex(column.field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

QString QueryModel::cellText(int row, const GridColumn& column) const
{
    return displayText(m_query->valueAt(row, m_query->fieldIndex(column.field)), column.decimals);
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the column list fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].title;
    default:
        return {};
    }
}

} // namespace ui
