#include "RecordLock.h"

#include "EditorSql.h"

RecordLock::RecordLock(db::Connection& connection)
    : m_query(connection, editor_sql::lockUnaccepted())
{
}

bool RecordLock::holdUnaccepted(int recordId)
{
    m_query.close();
    m_query.setParam(QStringLiteral("id"), recordId);
    m_query.open();
    const bool held = !m_query.isEmpty();
    m_query.close();
    return held;
}
