/*
 * Keeps a bounded list of prepared statement handles for one connection handle, found by a linear
 * search on the key. statementFor returns a kept handle and stamps it with a rising use counter,
 * or allocates and prepares a new one; it evicts the entry with the smallest stamp when the list
 * is full. A new connection handle drops the entries without freeing them. forget and clear free
 * handles.
 */
#include "PreparedStatements.h"

#include "OdbcDiagnostics.h"

#include <algorithm>
#include <sqlext.h>

namespace db {

// A capacity of 0 acts as 1, so eviction always leaves room for the new entry.
PreparedStatements::PreparedStatements(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(1, capacity))
{
}

PreparedStatements::~PreparedStatements()
{
    clear();
}

SQLHSTMT PreparedStatements::statementFor(SQLHDBC connection, const QString& key,
                                          const QString& sql)
{
    // Handles of a connection handle that is gone went with it.
    if (connection != m_connection) {
        // The entries are dropped without SQLFreeHandle, since their handles belonged to the old
        // connection handle.
        m_entries.clear();
        m_connection = connection;
    }
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const Entry& entry) { return entry.key == key; });
    if (found != m_entries.end()) {
        // lastUse is an order, not a time: the entry with the smallest stamp is the least recently
        // used one.
        found->lastUse = ++m_uses;
        return found->statement;
    }

    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
        throw odbcError(SQL_HANDLE_DBC, connection);
    std::u16string text = sql.toStdU16String();
    if (!SQL_SUCCEEDED(SQLPrepareW(statement, reinterpret_cast<SQLWCHAR*>(text.data()),
                                   SQLINTEGER(text.size())))) {
        // The diagnostics are read before the handle is freed, because they are attached to it.
        const DatabaseError error = odbcError(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw error;
    }
    // Eviction comes after a successful prepare, so a refused statement evicts nothing. With
    // capacity 100, the 101st distinct key frees the stalest handle.
    if (m_entries.size() >= m_capacity)
        evictLeastUsed();
    m_entries.push_back({key, statement, ++m_uses});
    return statement;
}

void PreparedStatements::forget(SQLHSTMT statement)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [statement](const Entry& entry) { return entry.statement == statement; });
    // A handle that is not kept, or that was already evicted, is left alone.
    if (found == m_entries.end())
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, found->statement);
    m_entries.erase(found);
}

void PreparedStatements::clear()
{
    for (const Entry& entry : m_entries)
        SQLFreeHandle(SQL_HANDLE_STMT, entry.statement);
    m_entries.clear();
    m_connection = SQL_NULL_HDBC;
}

void PreparedStatements::evictLeastUsed()
{
    const auto oldest =
        std::min_element(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    SQLFreeHandle(SQL_HANDLE_STMT, oldest->statement);
    m_entries.erase(oldest);
}

} // namespace db
