/*
 * Holds one shift record against acceptance for a unit of work and wraps writes in such a unit.
 */
#include "RecordLock.h"

#include "EditorSql.h"
#include "db/Transaction.h"

RecordLock::RecordLock(db::Connection& connection)
    : m_connection(connection)
    , m_query(connection, editor_sql::lockUnaccepted())
{
    m_query.setPrepared(true);
}

WriteRefusal RecordLock::writeHeld(int recordId, const std::function<WriteRefusal()>& write)
{
    db::Transaction transaction(m_connection);
    if (!holdUnaccepted(recordId))
        return write_refusal::recordAcceptedMeanwhile();
    WriteRefusal refusal = write();
    // A refusal, or a write that throws, skips the commit, so the transaction ends uncommitted.
    if (!refusal)
        transaction.commit();
    return refusal;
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
