/*
 * Writes a shift record's brigade, each member's hours and KTU, and the division of the record's
 * output, through commands prepared once in the constructor. Every write runs inside
 * m_record.writeHeld for the record id, and the lambda's result becomes the write's result. Only
 * setMemberShare and divideShares pass through serverRefusal, which turns the server's refusal
 * state into its message. The other writes let any database error go up to the caller.
 * divisionLeavesOutOwnWorker writes nothing: it reads one row of counts and closes the query
 * again.
 */
#include "BrigadeStore.h"

#include "EditorSql.h"
#include "db/DatabaseError.h"

namespace {
// Runs the command; a refusal of the server's rules comes back in its words,
// anything else goes on. `touched` gets the number of rows written.
WriteRefusal serverRefusal(db::Command& command, int* touched = nullptr)
{
    try {
        const int rows = command.execute();
        if (touched)
            *touched = rows;
        return std::nullopt;
    } catch (const db::ConnectionRestored&) {
        throw;
    } catch (const db::DatabaseError& error) {
        // Only this one SQL state counts as a refusal in the server's words. Every other database
        // error is rethrown unchanged.
        if (error.sqlState() == QLatin1String(db::serverRefusalState))
            return error.message();
        throw;
    }
}

// The refusal given when the share update touched no row.
const QString memberGone =
    QStringLiteral("Этого члена бригады уже нет в списке, или его доля уже выделена: список "
                   "прочитан заново.");
} // namespace

BrigadeStore::BrigadeStore(db::Connection& connection)
    : m_record(connection)
    , ins_person(connection, editor_sql::insertMember())
    , del_person(connection, editor_sql::removeMember())
    , upd_share(connection, editor_sql::setMemberShare())
    , save_all(connection, editor_sql::divideOutput())
    , save_shares(connection, editor_sql::divideShares())
    , m_shape(connection, editor_sql::brigadeShape())
{
    // Prepared once here, so each later execute reuses the statement with fresh parameters.
    for (db::Command* command : {&ins_person, &del_person, &upd_share, &save_all, &save_shares})
        command->setPrepared(true);
    m_shape.setPrepared(true);
}

WriteRefusal BrigadeStore::addMember(int recordId, qlonglong personId)
{
    // The lambda reports success as nullopt. Whether the record may still be written is decided by
    // writeHeld, not here.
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

WriteRefusal BrigadeStore::setMemberShare(int recordId, qlonglong memberId,
                                          std::optional<int> hours, double ktu)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        // No hours binds a null, which the statement's integer cast stores as null.
        upd_share.setParam(QStringLiteral("hours"), hours ? QVariant(*hours) : QVariant());
        // The KTU goes as text with two decimals, for example 1.5 becomes "1.50", and the server
        // casts it to numeric.
        upd_share.setParam(QStringLiteral("ktu"), QString::number(ktu, 'f', 2));
        upd_share.setParam(QStringLiteral("id"), memberId);
        upd_share.setParam(QStringLiteral("s_id"), recordId);
        int touched = 0;
        // A refusal takes precedence over the row count, which stays 0 when the command was
        // refused.
        if (WriteRefusal refusal = serverRefusal(upd_share, &touched))
            return refusal;
        // No row means the member id no longer belongs to this record, or its id_smena_share is
        // already set. The statement's where clause excludes both cases.
        return touched == 0 ? WriteRefusal(memberGone) : std::nullopt;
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

WriteRefusal BrigadeStore::divideShares(int recordId, brigade_shares::Division division,
                                        const std::optional<QString>& seen)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        save_shares.setParam(QStringLiteral("s_id"), recordId);
        save_shares.setParam(QStringLiteral("division"), brigade_shares::code(division));
        // With no list shown, a null is bound in place of the list text.
        save_shares.setParam(QStringLiteral("seen"), seen ? QVariant(*seen) : QVariant());
        return serverRefusal(save_shares);
    });
}

bool BrigadeStore::divisionLeavesOutOwnWorker(int recordId)
{
    // Closed first, so a query left open by an earlier call can take the new record id.
    m_shape.close();
    m_shape.setParam(QStringLiteral("s_id"), recordId);
    m_shape.open();
    // Both counts must agree: undivided 3 with own 0 gives true, while undivided 0 gives false
    // because nothing waits to be divided.
    const bool leavesOut = m_shape.integer(QStringLiteral("undivided")) > 0 &&
                           m_shape.integer(QStringLiteral("own")) == 0;
    m_shape.close();
    return leavesOut;
}
