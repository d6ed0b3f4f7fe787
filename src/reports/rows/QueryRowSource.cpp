/*
 * Walks a query's rows by its own index, starting before the first row; next stops at the end and
 * value returns an empty QVariant outside the rows.
 */
#include "rows/QueryRowSource.h"

#include "db/Query.h"

namespace rows {

QueryRowSource::QueryRowSource(const db::Query& query)
    : m_query(query)
{
}

QStringList QueryRowSource::fieldNames() const
{
    return m_query.fieldNames();
}

bool QueryRowSource::next()
{
    // The index never passes rowCount, so calls after the end keep returning false.
    if (m_row < m_query.rowCount())
        ++m_row;
    return m_row < m_query.rowCount();
}

QVariant QueryRowSource::value(int field) const
{
    if (m_row < 0 || m_row >= m_query.rowCount())
        return {};
    return m_query.valueAt(m_row, field);
}

std::optional<int> QueryRowSource::rowCount() const
{
    return m_query.rowCount();
}

} // namespace rows
