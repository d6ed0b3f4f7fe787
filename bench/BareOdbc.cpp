/*
 * Wraps raw ODBC calls in two owners that a benchmark runs over and over: one holds the
 * environment and connection handles, the other holds one statement handle. Every failing call
 * goes through check, which throws std::runtime_error carrying the call's name and the text of
 * each diagnostic record. A BareOdbcQuery allocates its statement on the connection, prepares it
 * when asked, and gets its two parameters bound by setParameters before its first run. That first
 * run binds the result columns into one row buffer. Each run then executes, fetches every row into
 * that buffer, adds it to a checksum and closes the cursor so the handle can run again.
 */
#include "BareOdbc.h"

#include <sqlext.h>
#include <stdexcept>

namespace bench {

namespace {

// Builds the exception text: the call's name followed by ": " and the message of each diagnostic
// record, read from record 1 upward until SQLGetDiagRec stops succeeding.
std::string diagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const char* call)
{
    std::string message = call;
    // Five state characters plus the terminator.
    SQLCHAR state[6];
    SQLCHAR text[1024];
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state, &nativeError, text,
                                     SQLSMALLINT(sizeof(text)), &length));
         ++record) {
        message += ": ";
        message += reinterpret_cast<const char*>(text);
    }
    return message;
}

// SQL_SUCCEEDED accepts SQL_SUCCESS_WITH_INFO as well, so only real failures throw.
void check(SQLRETURN r, SQLSMALLINT handleType, SQLHANDLE handle, const char* call)
{
    if (!SQL_SUCCEEDED(r))
        throw std::runtime_error(diagnostics(handleType, handle, call));
}

// Reinterprets the UTF-16 buffer as SQLWCHAR without copying; the string must outlive the call
// that uses the pointer.
SQLWCHAR* wide(std::u16string& text)
{
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

} // namespace

BareOdbcConnection::BareOdbcConnection(const std::u16string& connectionString)
{
    // With no environment handle there are no diagnostics to read, hence the fixed message.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
        throw std::runtime_error("SQLAllocHandle(ENV) failed");
    // ODBC 3 behaviour has to be set on the environment before a connection handle is allocated
    // from it.
    check(
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        SQL_HANDLE_ENV, m_env, "SQLSetEnvAttr");
    check(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc), SQL_HANDLE_ENV, m_env, "SQLAllocHandle");
    // A local copy, because wide needs a mutable buffer and the parameter is const.
    std::u16string text = connectionString;
    SQLSMALLINT outLength = 0;
    // The length is in UTF-16 units, no completed string is asked back, and SQL_DRIVER_NOPROMPT
    // keeps the driver from opening any dialog.
    const SQLRETURN r = SQLDriverConnectW(m_dbc, nullptr, wide(text), SQLSMALLINT(text.size()),
                                          nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // The diagnostics are read before the handles are freed, which discards them. A throwing
        // constructor gets no destructor call, so the handles are freed here.
        const std::string message = diagnostics(SQL_HANDLE_DBC, m_dbc, "SQLDriverConnect");
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        throw std::runtime_error(message);
    }
}

BareOdbcConnection::~BareOdbcConnection()
{
    // Disconnects before freeing the connection handle, and frees the connection before the
    // environment it was allocated from.
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

BareOdbcQuery::BareOdbcQuery(BareOdbcConnection& connection, const std::u16string& sql,
                             Execution execution)
    : m_sql(sql)
    , m_execution(execution)
{
    // Allocation errors are reported from the connection handle, because the statement handle does
    // not exist yet.
    check(SQLAllocHandle(SQL_HANDLE_STMT, connection.get(), &m_stmt), SQL_HANDLE_DBC,
          connection.get(), "SQLAllocHandle");
    // A direct query stays unprepared; run sends m_sql with SQLExecDirectW each time.
    if (execution == Execution::Direct)
        return;
    // Prepares m_sql, the member, and not the parameter.
    const SQLRETURN r = SQLPrepareW(m_stmt, wide(m_sql), SQLINTEGER(m_sql.size()));
    if (!SQL_SUCCEEDED(r)) {
        const std::string message = diagnostics(SQL_HANDLE_STMT, m_stmt, "SQLPrepare");
        // The handle is freed here because the destructor will not run after this throw.
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        throw std::runtime_error(message);
    }
}

BareOdbcQuery::~BareOdbcQuery()
{
    SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

// Binds the addresses of m_date, m_text and their indicators, so these members must stay in place
// until the last run. A second call rebinds the same two parameter numbers.
void BareOdbcQuery::setParameters(const SQL_DATE_STRUCT& date, const std::u16string& text)
{
    m_date = date;
    m_text = text;
    m_text.push_back(u'\0');
    // The indicator counts bytes without the terminator. For "ta", m_text holds 3 units, so the
    // indicator is 4 and the buffer length below is 6.
    m_textIndicator = SQLLEN((m_text.size() - 1) * sizeof(char16_t));
    // 10 is the column size of a yyyy-mm-dd date.
    check(SQLBindParameter(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                           &m_date, 0, &m_dateIndicator),
          SQL_HANDLE_STMT, m_stmt, "SQLBindParameter");
    // The column size is the text's length in characters, raised to 1 so that an empty text still
    // gives a valid size.
    check(SQLBindParameter(m_stmt, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                           std::max<SQLULEN>(1, m_text.size() - 1), 0, m_text.data(),
                           SQLLEN(m_text.size() * sizeof(char16_t)), &m_textIndicator),
          SQL_HANDLE_STMT, m_stmt, "SQLBindParameter");
}

// Binds every result column into one row buffer by the SQL type the driver reports. run calls it
// after the first execute, once a result shape exists.
void BareOdbcQuery::bindColumns()
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_stmt, &count), SQL_HANDLE_STMT, m_stmt, "SQLNumResultCols");
    std::size_t rowSize = 0;
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        check(SQLDescribeCol(m_stmt, number, name, SQLSMALLINT(sizeof(name)), &nameLength, &sqlType,
                             &columnSize, &digits, &nullable),
              SQL_HANDLE_STMT, m_stmt, "SQLDescribeCol");
        Column column;
        switch (sqlType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
            column.cType = SQL_C_SLONG;
            column.size = sizeof(SQLINTEGER);
            break;
        case SQL_BIGINT:
            column.cType = SQL_C_SBIGINT;
            column.size = sizeof(SQLBIGINT);
            break;
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            column.cType = SQL_C_DOUBLE;
            column.size = sizeof(SQLDOUBLE);
            break;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            column.cType = SQL_C_TYPE_DATE;
            column.size = sizeof(SQL_DATE_STRUCT);
            break;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            column.cType = SQL_C_TYPE_TIMESTAMP;
            column.size = sizeof(SQL_TIMESTAMP_STRUCT);
            break;
        default: {
            // Texts and anything else as UTF-16 text; the journal's are short.
            const SQLULEN chars = columnSize == 0 || columnSize > 4096 ? 4096 : columnSize;
            column.cType = SQL_C_WCHAR;
            // For a column size of 10 this gives 21 characters, which is 42 bytes.
            column.size = SQLLEN((chars * 2 + 1) * sizeof(SQLWCHAR));
            break;
        }
        }
        // Rounds each offset up to a multiple of 8. A 4-byte integer at offset 0 followed by a
        // bigint puts the bigint at 8, and rowSize becomes 16.
        column.offset = (rowSize + 7) & ~std::size_t(7);
        rowSize = column.offset + std::size_t(column.size);
        m_columns.push_back(column);
    }
    // Allocated only after every offset is known, since SQLBindCol below takes addresses into it.
    m_row = std::make_unique<unsigned char[]>(rowSize);
    m_indicators.assign(m_columns.size(), 0);
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        const Column& c = m_columns[number - 1];
        check(SQLBindCol(m_stmt, number, c.cType, m_row.get() + c.offset, c.size,
                         &m_indicators[number - 1]),
              SQL_HANDLE_STMT, m_stmt, "SQLBindCol");
    }
}

long BareOdbcQuery::run(std::size_t& checksum)
{
    if (m_execution == Execution::Direct)
        check(SQLExecDirectW(m_stmt, wide(m_sql), SQLINTEGER(m_sql.size())), SQL_HANDLE_STMT,
              m_stmt, "SQLExecDirect");
    else
        check(SQLExecute(m_stmt), SQL_HANDLE_STMT, m_stmt, "SQLExecute");
    // m_row is set only by bindColumns, so binding happens once. Later runs reuse the bindings,
    // which assume the result columns do not change.
    if (!m_row)
        bindColumns();
    long rows = 0;
    SQLRETURN r;
    // Counts SQL_SUCCESS_WITH_INFO rows too, such as truncated text.
    while (SQL_SUCCEEDED(r = SQLFetch(m_stmt))) {
        ++rows;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const SQLLEN length = m_indicators[i];
            // Adds each value's byte length plus the first byte of its buffer, so the fetched data
            // is read. A NULL adds 0.
            checksum +=
                length == SQL_NULL_DATA ? 0 : std::size_t(length) + m_row[m_columns[i].offset];
        }
    }
    // SQL_NO_DATA is the normal end of the rows; any other result of SQLFetch throws.
    if (r != SQL_NO_DATA)
        check(r, SQL_HANDLE_STMT, m_stmt, "SQLFetch");
    // Without closing the cursor, the next execute on this handle would fail with the cursor still
    // open.
    check(SQLCloseCursor(m_stmt), SQL_HANDLE_STMT, m_stmt, "SQLCloseCursor");
    return rows;
}

} // namespace bench
