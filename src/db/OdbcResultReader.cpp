#include "OdbcResultReader.h"

#include "DatabaseError.h"
#include "OdbcColumns.h"
#include "OdbcDiagnostics.h"

#include <algorithm>
#include <sqlext.h>
#include <vector>

namespace db {

namespace {

// Rows fetched in one driver call: enough to spread the cost of a call over
// many rows, few enough that the block's buffers stay small.
constexpr SQLULEN mostRowsPerBlock = 512;
constexpr SQLLEN blockBytes = 2 * 1024 * 1024;

[[noreturn]] void fail(SQLHSTMT statement)
{
    throw odbcError(SQL_HANDLE_STMT, statement);
}

bool isVoid(SQLHSTMT statement, SQLUSMALLINT number)
{
    SQLWCHAR typeName[64];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(statement, number, SQL_DESC_TYPE_NAME, typeName,
                                        sizeof(typeName), &length, nullptr)))
        return false;
    const QString name = textOf(typeName, length / SQLSMALLINT(sizeof(SQLWCHAR)));
    return name == QStringLiteral("void");
}

// Describes the columns and lays them out in one row of the fetch buffer.
std::vector<BoundColumn> describeColumns(SQLHSTMT statement, SQLSMALLINT columnCount,
                                         QStringList& names, SQLLEN& rowSize)
{
    std::vector<BoundColumn> columns;
    columns.reserve(columnCount);
    rowSize = 0;
    for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, number, name, SQLSMALLINT(std::size(name)),
                                           &nameLength, &sqlType, &columnSize, &digits, &nullable)))
            fail(statement);
        names << textOf(name, std::min<SQLSMALLINT>(nameLength, std::size(name) - 1));
        BoundColumn column = columnFor(sqlType, columnSize, digits).value_or(anyColumn());
        // The driver reports a void column as text: only text columns need asking.
        column.bound = column.kind != ColumnKind::WideText || !isVoid(statement, number);
        const auto align = [](SQLLEN n) { return (n + 7) & ~SQLLEN(7); };
        column.offset = rowSize;
        column.indicatorOffset = align(rowSize + column.size);
        rowSize = column.indicatorOffset + align(sizeof(SQLLEN));
        columns.push_back(column);
    }
    return columns;
}

// The block of the last read on this thread, kept for the next: a new one for
// every statement would be written into fresh pages each time.
std::vector<char>& spareBuffer()
{
    thread_local std::vector<char> spare;
    return spare;
}

std::vector<char> takeSpareBuffer(size_t bytes)
{
    std::vector<char> buffer;
    buffer.swap(spareBuffer());
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    return buffer;
}

// Binds the columns row-wise to a block of rows and returns the statement to
// one unbound row per fetch however the reading ends, so that the driver keeps
// no pointer into the block.
class BlockBinding {
public:
    BlockBinding(SQLHSTMT statement, const std::vector<BoundColumn>& columns, SQLLEN rowSize,
                 SQLULEN rows)
        : m_statement(statement)
        , m_rows(rows)
        , m_rowSize(rowSize)
        , m_buffer(takeSpareBuffer(size_t(rowSize) * rows))
        , m_statuses(rows)
    {
        const bool bound = setAttribute(SQL_ATTR_ROW_BIND_TYPE, SQLULEN(rowSize)) &&
                           setAttribute(SQL_ATTR_ROW_ARRAY_SIZE, rows) &&
                           setPointer(SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched) &&
                           setPointer(SQL_ATTR_ROW_STATUS_PTR, m_statuses.data()) &&
                           bindColumns(columns);
        if (!bound) {
            DatabaseError error = odbcError(SQL_HANDLE_STMT, statement);
            unbind();
            throw error;
        }
    }
    ~BlockBinding()
    {
        unbind();
        spareBuffer().swap(m_buffer);
    }
    BlockBinding(const BlockBinding&) = delete;
    BlockBinding& operator=(const BlockBinding&) = delete;

    // False at the end of the result.
    [[nodiscard]] bool fetch()
    {
        const SQLRETURN r = SQLFetch(m_statement);
        if (r == SQL_NO_DATA)
            return false;
        if (!SQL_SUCCEEDED(r))
            fail(m_statement);
        for (SQLULEN i = 0; i < m_fetched; ++i) {
            if (m_statuses[i] == SQL_ROW_ERROR)
                fail(m_statement);
        }
        return m_fetched > 0;
    }
    SQLULEN fetched() const { return m_fetched; }
    const char* row(SQLULEN index) const { return m_buffer.data() + index * m_rowSize; }

    // Makes a row of the block the one SQLGetData reads.
    void position(SQLULEN index)
    {
        if (m_rows > 1 && !SQL_SUCCEEDED(SQLSetPos(m_statement, SQLSETPOSIROW(index + 1),
                                                   SQL_POSITION, SQL_LOCK_NO_CHANGE)))
            fail(m_statement);
    }

private:
    bool bindColumns(const std::vector<BoundColumn>& columns)
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            const BoundColumn& c = columns[i];
            if (c.bound &&
                !SQL_SUCCEEDED(SQLBindCol(
                    m_statement, SQLUSMALLINT(i + 1), c.cType, m_buffer.data() + c.offset, c.size,
                    reinterpret_cast<SQLLEN*>(m_buffer.data() + c.indicatorOffset))))
                return false;
        }
        return true;
    }
    void unbind()
    {
        SQLFreeStmt(m_statement, SQL_UNBIND);
        setPointer(SQL_ATTR_ROW_STATUS_PTR, nullptr);
        setPointer(SQL_ATTR_ROWS_FETCHED_PTR, nullptr);
        setAttribute(SQL_ATTR_ROW_ARRAY_SIZE, 1);
        setAttribute(SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN);
    }
    bool setAttribute(SQLINTEGER attribute, SQLULEN value)
    {
        return SQL_SUCCEEDED(
            SQLSetStmtAttr(m_statement, attribute, reinterpret_cast<SQLPOINTER>(value), 0));
    }
    bool setPointer(SQLINTEGER attribute, void* pointer)
    {
        return SQL_SUCCEEDED(SQLSetStmtAttr(m_statement, attribute, pointer, 0));
    }

    SQLHSTMT m_statement;
    SQLULEN m_rows;
    SQLLEN m_rowSize;
    std::vector<char> m_buffer;
    std::vector<SQLUSMALLINT> m_statuses;
    SQLULEN m_fetched = 0;
};

} // namespace

ResultRows readAllRows(SQLHSTMT statement)
{
    ResultRows result;
    SQLSMALLINT columnCount = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columnCount)))
        fail(statement);
    if (columnCount <= 0)
        return result;

    SQLLEN rowSize = 0;
    const std::vector<BoundColumn> columns =
        describeColumns(statement, columnCount, result.fields, rowSize);
    const SQLULEN blockRows =
        std::clamp<SQLULEN>(SQLULEN(blockBytes / rowSize), 1, mostRowsPerBlock);
    BlockBinding block(statement, columns, rowSize, blockRows);

    // The driver holds the whole result already and knows its size.
    SQLLEN expectedRows = 0;
    if (SQL_SUCCEEDED(SQLRowCount(statement, &expectedRows)) && expectedRows > 0)
        result.rows.reserve(size_t(expectedRows));

    while (block.fetch()) {
        for (SQLULEN i = 0; i < block.fetched(); ++i) {
            const char* row = block.row(i);
            QList<QVariant> values;
            values.reserve(columnCount);
            bool positioned = false;
            for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
                const BoundColumn& c = columns[number - 1];
                if (!c.bound) {
                    values.emplaceBack();
                    continue;
                }
                const SQLLEN indicator = *reinterpret_cast<const SQLLEN*>(row + c.indicatorOffset);
                if (appendValue(values, c, row + c.offset, indicator))
                    continue;
                if (!positioned)
                    block.position(i);
                positioned = true;
                values.emplaceBack(readWholeText(statement, number));
            }
            result.rows.push_back(std::move(values));
        }
    }
    return result;
}

} // namespace db
