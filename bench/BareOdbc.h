#pragma once

#include <cstddef>
#include <memory>
#include <sqlext.h>
#include <string>
#include <vector>

namespace bench {

// One ODBC connection opened with SQLDriverConnect and nothing else on top:
// the floor the driver sets for a client.
class BareOdbcConnection {
public:
    explicit BareOdbcConnection(const std::u16string& connectionString);
    ~BareOdbcConnection();
    BareOdbcConnection(const BareOdbcConnection&) = delete;
    BareOdbcConnection& operator=(const BareOdbcConnection&) = delete;
    SQLHDBC get() const { return m_dbc; }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
};

// Direct sends the statement's text on every run, as the data layer does;
// Prepared has the server parse and plan it once.
enum class Execution { Direct, Prepared };

// One statement handle, kept for every run, with a date and a text parameter
// bound once and its columns bound to one row buffer by their reported types
// on the first run.
class BareOdbcQuery {
public:
    BareOdbcQuery(BareOdbcConnection& connection, const std::u16string& sql, Execution execution);
    ~BareOdbcQuery();
    BareOdbcQuery(const BareOdbcQuery&) = delete;
    BareOdbcQuery& operator=(const BareOdbcQuery&) = delete;

    void setParameters(const SQL_DATE_STRUCT& date, const std::u16string& text);
    // Executes and fetches every row; adds what it read to `checksum`.
    [[nodiscard]] long run(std::size_t& checksum);

private:
    struct Column {
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLLEN size = 0;
        std::size_t offset = 0;
    };
    void bindColumns();

    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    std::u16string m_sql;
    Execution m_execution;
    SQL_DATE_STRUCT m_date{};
    std::u16string m_text;
    SQLLEN m_dateIndicator = 0;
    SQLLEN m_textIndicator = 0;
    std::vector<Column> m_columns;
    std::vector<SQLLEN> m_indicators;
    std::unique_ptr<unsigned char[]> m_row;
};

} // namespace bench
