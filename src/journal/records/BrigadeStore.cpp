#include "BrigadeStore.h"

#include "EditorSql.h"

BrigadeStore::BrigadeStore(db::Connection& connection)
    : m_record(connection)
    , ins_person(connection, editor_sql::insertMember())
    , del_person(connection, editor_sql::removeMember())
    , save_all(connection, editor_sql::divideOutput())
    , m_shape(connection, editor_sql::brigadeShape())
{
}

WriteRefusal BrigadeStore::addMember(int recordId, qlonglong personId)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        ins_person.setParam(QStringLiteral("s_id"), recordId);
        ins_person.setParam(QStringLiteral("p_id"), personId);
        ins_person.execute();
        return std::nullopt;
    });
}

WriteRefusal BrigadeStore::removeMember(int recordId, qlonglong memberId)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        del_person.setParam(QStringLiteral("id"), memberId);
        del_person.setParam(QStringLiteral("s_id"), recordId);
        del_person.execute();
        return std::nullopt;
    });
}

WriteRefusal BrigadeStore::divide(int recordId)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        save_all.setParam(QStringLiteral("s_id"), recordId);
        save_all.execute();
        return std::nullopt;
    });
}

bool BrigadeStore::divisionLeavesOutOwnWorker(int recordId)
{
    m_shape.close();
    m_shape.setParam(QStringLiteral("s_id"), recordId);
    m_shape.open();
    const bool leavesOut = m_shape.integer(QStringLiteral("undivided")) > 0 &&
                           m_shape.integer(QStringLiteral("own")) == 0;
    m_shape.close();
    return leavesOut;
}
