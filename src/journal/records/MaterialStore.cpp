/*
 * Adds and removes the material lines of a shift record, each inside RecordLock::writeHeld, so the
 * write runs in one unit of work with the record held unaccepted and commits only when no refusal
 * comes back. Adding against a lot first takes the lot through m_lotLock and then reads its
 * remainder through m_remainder, so those taking from one lot go one after another and each
 * compares against what the one before committed.
 */
#include "MaterialStore.h"

#include "EditorSql.h"

MaterialStore::MaterialStore(db::Connection& connection)
    : m_record(connection)
    , m_lotLock(connection, editor_sql::lockLot())
    , m_remainder(connection, editor_sql::lotRemainder())
    , smena_gds_use(connection, editor_sql::insertMaterial())
    , SmenaIU(connection, editor_sql::deleteMaterial())
{
    m_lotLock.setPrepared(true);
    m_remainder.setPrepared(true);
    smena_gds_use.setPrepared(true);
    SmenaIU.setPrepared(true);
}

WriteRefusal MaterialStore::add(const MaterialLine& line)
{
    return m_record.writeHeld(line.recordId, [&]() -> WriteRefusal {
        // The comparison is to 3 decimals: with 10 left in the lot, a consumption of 10.0004
        // passes and 10.0006 is refused before the insert runs.
        const double remainder = line.lotId ? heldRemainder(*line.lotId) : 0;
        if (write_refusal::exceedsLot(line.consumption, remainder))
            return write_refusal::lotExceeded(remainder);
        smena_gds_use.setParam(QStringLiteral("id_smena"), line.recordId);
        smena_gds_use.setParam(QStringLiteral("id_gds_use"), line.goodsId);
        smena_gds_use.setParam(QStringLiteral("f_qty_use"), line.consumption);
        smena_gds_use.setParam(QStringLiteral("id_cons_use"),
                               line.lotId ? QVariant(*line.lotId)
                                          : QVariant(QMetaType(QMetaType::LongLong)));
        smena_gds_use.execute();
        return std::nullopt;
    });
}

double MaterialStore::heldRemainder(qlonglong lotId)
{
    // Whoever takes from the lot waits here until the one before has
    // committed, and then reads what that one left: in a statement of its own,
    // since a statement reads what was committed when it began.
    m_lotLock.close();
    m_lotLock.setParam(QStringLiteral("id"), lotId);
    m_lotLock.open();
    m_lotLock.close();
    m_remainder.close();
    m_remainder.setParam(QStringLiteral("id"), lotId);
    m_remainder.open();
    const double remainder = m_remainder.number(QStringLiteral("rest"));
    m_remainder.close();
    return remainder;
}

WriteRefusal MaterialStore::remove(int recordId, int lineId)
{
    return m_record.writeHeld(recordId, [&]() -> WriteRefusal {
        // Both keys are bound; the record is the one writeHeld has already held unaccepted before
        // this delete runs.
        SmenaIU.setParam(QStringLiteral("id"), lineId);
        SmenaIU.setParam(QStringLiteral("id_smena"), recordId);
        SmenaIU.execute();
        return std::nullopt;
    });
}
