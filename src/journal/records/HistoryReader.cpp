/*
 * Reads the server's audit history of one shift record, together with every record linked to it
 * through corrections, and copies the rows into HistoryEntry values, newest first. forRecord runs
 * one prepared query and returns nothing when the error's SQL state means no history is readable;
 * any other error goes up. entriesOf is static and works on any open query with the same columns.
 * It resolves the column indexes by name once and then copies row by row.
 */
#include "HistoryReader.h"

#include "db/DatabaseError.h"

namespace {

// The entries of the record, its material lines and brigade, and of every
// record of its chain of corrections (the original, the reversals, the
// corrections), so that either end shows the whole trail; the index on
// record_id serves it.
QString recordHistory()
{
    // "union", unlike "union all", drops ids already in the chain, so the recursion ends even when
    // corrections link back to each other. at is cast to timestamp and the JSON columns to text,
    // so they arrive as plain values.
    return QStringLiteral(
        "with recursive chain(id) as (select cast(:id as integer) union select v.id from chain "
        "join accounts_dep.smena_correction c on chain.id in (c.original_id, c.reversal_id, "
        "c.correction_id) cross join lateral (values (c.original_id), (c.reversal_id), "
        "(c.correction_id)) v(id)) "
        "select id, at::timestamp as at, db_account, login, action, object, object_id, "
        "record_id, old_values::text as old_values, new_values::text as new_values from "
        "piecework_audit.history where record_id in (select id from chain) order by id desc");
}

} // namespace

HistoryReader::HistoryReader(db::Connection& connection)
    : m_entries(connection, recordHistory())
{
    // Prepared once, and reused by every call of forRecord.
    m_entries.setPrepared(true);
}

bool HistoryReader::meansNoHistory(const QString& sqlState)
{
    // no such table, no such schema, no right to read it
    return sqlState == u"42P01" || sqlState == u"3F000" || sqlState == u"42501";
}

std::optional<std::vector<HistoryEntry>> HistoryReader::forRecord(int recordId)
{
    // Closed first, so a query left open earlier can be reopened with the new record id.
    m_entries.close();
    m_entries.setParam(QStringLiteral("id"), recordId);
    try {
        m_entries.open();
    } catch (const db::DatabaseError& error) {
        // Only the three states below yield nothing; a lost connection or any other failure still
        // throws.
        if (meansNoHistory(error.sqlState()))
            return std::nullopt;
        throw;
    }
    // The rows are copied out before the query is closed.
    std::vector<HistoryEntry> entries = entriesOf(m_entries);
    m_entries.close();
    return entries;
}

std::vector<HistoryEntry> HistoryReader::entriesOf(const db::Query& rows)
{
    // Indexes come from the column names, so the order of the select list does not matter to the
    // copy.
    const auto column = [&](const char* name) { return rows.fieldIndex(QLatin1String(name)); };
    const int id = column("id");
    const int at = column("at");
    const int account = column("db_account");
    const int login = column("login");
    const int action = column("action");
    const int object = column("object");
    const int objectId = column("object_id");
    const int recordId = column("record_id");
    const int oldValues = column("old_values");
    const int newValues = column("new_values");
    std::vector<HistoryEntry> entries;
    // rowCount is read before the loop, so the vector grows once.
    entries.reserve(size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        HistoryEntry entry;
        entry.id = rows.valueAt(row, id).toLongLong();
        entry.at = rows.valueAt(row, at).toDateTime();
        entry.account = db::variantText(rows.valueAt(row, account));
        entry.login = db::variantText(rows.valueAt(row, login));
        entry.action = db::variantText(rows.valueAt(row, action));
        entry.object = db::variantText(rows.valueAt(row, object));
        entry.objectId = rows.valueAt(row, objectId).toLongLong();
        entry.recordId = rows.valueAt(row, recordId).toLongLong();
        entry.oldValues = db::variantText(rows.valueAt(row, oldValues));
        entry.newValues = db::variantText(rows.valueAt(row, newValues));
        entries.push_back(std::move(entry));
    }
    return entries;
}
