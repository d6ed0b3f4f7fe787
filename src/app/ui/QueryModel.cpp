/*
 * Adapts a db::Query to Qt's table model for grids. A list of GridColumn entries picks the query
 * fields to show, by name, and sets their titles, alignment, width and maximum length. The query's
 * aboutToReset and resetDone signals bracket its reloads as model resets, so attached views drop
 * their rows and fetch them again. Rows come straight from the query, and the display text is
 * formatted by value type.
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
    // Without the begin/end pair, a view would read rows by their old count while the query
    // refills.
    connect(&query, &Query::aboutToReset, this, &QueryModel::beginResetModel);
    connect(&query, &Query::resetDone, this, &QueryModel::endResetModel);
}

int QueryModel::columnOfField(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Matching ignores case, so a column whose field is "Code" is found under "code". A name
        // that no column uses gives -1.
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // A model without a query shows no rows. Only the top level has rows, because this is a flat
    // table.
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString QueryModel::displayText(const QVariant& value)
{
    // A null value shows as an empty cell, whatever its type.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return rules::formatGeneral(value.toDouble());
    case QMetaType::QDate:
        return rules::formatDate(value.toDate());
    case QMetaType::QDateTime:
        // Dates with a time show to the second as day.month.year.
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return value.toString();
    }
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_query || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        // The field is looked up by the column's name on every call, so the column order does not
        // have to follow the query's field order.
        const int field = m_query->fieldIndex(column.field);
        QString text = displayText(m_query->valueAt(index.row(), field));
        // With maxChars 10, a 14-character text shows as its first 10 characters. A maxChars of 0
        // or less leaves the text whole.
        if (column.maxChars > 0 && text.size() > column.maxChars)
            text.truncate(column.maxChars);
        return text;
    }
    case Qt::EditRole:
        // Editing works with the raw value, without formatting or truncation.
        return m_query->valueAt(index.row(), m_query->fieldIndex(column.field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class's default header.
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
