/*
 * Serves rows from a list in memory; the cursor starts before the first row and next() stops one
 * past the last, so calls after the end keep returning false.
 */
#include "engine/MemoryRowSource.h"

namespace report {

MemoryRowSource::MemoryRowSource(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields))
    , m_rows(std::move(rows))
{
}

bool MemoryRowSource::next()
{
    if (m_current < m_rows.size())
        ++m_current;
    return m_current < m_rows.size();
}

QVariant MemoryRowSource::value(int field) const
{
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    const QVariantList& row = m_rows.at(m_current);
    return field >= 0 && field < row.size() ? row.at(field) : QVariant();
}

} // namespace report
