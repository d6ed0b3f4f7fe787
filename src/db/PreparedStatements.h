#pragma once

#include <QString>
#include <sql.h>

#include <cstdint>
#include <vector>

namespace db {

// The statements a connection keeps prepared on the server, each on its own
// statement handle, looked up by their text and their parameters' types. The
// driver parses and plans a statement once and runs it again on every
// execution. The least used ones give way beyond a bound, so that statements
// built afresh each time cannot make the server's session grow.
class PreparedStatements {
public:
    explicit PreparedStatements(std::size_t capacity = 100);
    ~PreparedStatements();
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // The handle prepared for `key` on `connection`, prepared with `sql` now
    // when it is new. Throws DatabaseError when the driver refuses it.
    SQLHSTMT statementFor(SQLHDBC connection, const QString& key, const QString& sql);
    // Frees a handle that failed: the next run prepares the statement again.
    void forget(SQLHSTMT statement);
    // Frees every handle; called before the connection closes, since closing
    // it frees them under the program's hands.
    void clear();
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        QString key;
        SQLHSTMT statement = SQL_NULL_HSTMT;
        std::uint64_t lastUse = 0;
    };
    void evictLeastUsed();

    std::size_t m_capacity;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    std::vector<Entry> m_entries;
    std::uint64_t m_uses = 0;
};

} // namespace db
