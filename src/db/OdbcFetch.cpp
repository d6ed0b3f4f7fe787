/*
 * Reads a whole result set of a QSqlQuery run on Qt's ODBC driver through ODBC itself, with bound
 * columns. fetchAllBound takes the statement handle and describes each column, letting columnFor
 * choose a C type and buffer size. It lays every value buffer and length indicator out in one row
 * buffer, binds them, fetches row by row and converts each value with valueOf; text too long for
 * its buffer is read again with wholeText. It returns nullopt whenever the handle, a column or a
 * binding cannot be used, and once binding has begun it unbinds the columns on every exit.
 */
#include "OdbcFetch.h"

#include "DatabaseError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <memory>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

struct BoundColumn {
    SQLSMALLINT cType = 0;
    SQLLEN size = 0;   // bytes of the value buffer
    SQLLEN offset = 0; // of the value buffer in the row buffer
    SQLLEN indicatorOffset = 0;
};

// Text longer than a bound buffer is read again whole; the buffers only need
// to hold the usual lengths.
constexpr SQLULEN longestBoundText = 4096;

// Accepts only Qt's QODBCDriver, recognised by class name, and a query that has a result.
SQLHANDLE statementHandle(QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    if (!driver || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0 || !query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    // The size check guards the raw copy of the handle out of the QVariant; a mismatch returns
    // null, which makes fetchAllBound decline.
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<SQLHANDLE const*>(handle.constData());
}

// Joins every record's message, one per line. The SQLSTATE is not read, so errors thrown from this
// file carry none.
QString diagnostics(SQLHANDLE statement)
{
    SQLWCHAR state[6];
    SQLWCHAR text[1024];
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    QString message;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, record, state, &nativeError,
                                      text, SQLSMALLINT(std::size(text)), &length));
         ++record) {
        if (!message.isEmpty())
            message += u'\n';
        // length can exceed the buffer, so at most 1023 characters are taken.
        message += QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                      std::min<SQLSMALLINT>(length, std::size(text) - 1));
    }
    return message.isEmpty() ? QStringLiteral("Ошибка чтения результата запроса") : message;
}

// Maps the described SQL type to the C type the driver converts to. Numeric and decimal are read
// as doubles, and any unlisted type gives nullopt, which makes the whole fetch decline.
std::optional<BoundColumn> columnFor(SQLSMALLINT sqlType, SQLULEN columnSize)
{
    BoundColumn column;
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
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
    // The driver speaks ODBC 2 to Qt and reports dates with the older codes.
    case SQL_DATE:
    case SQL_TYPE_DATE:
        column.cType = sqlType == SQL_DATE ? SQL_C_DATE : SQL_C_TYPE_DATE;
        column.size = sizeof(SQL_DATE_STRUCT);
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        column.cType = sqlType == SQL_TIMESTAMP ? SQL_C_TIMESTAMP : SQL_C_TYPE_TIMESTAMP;
        column.size = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: {
        // A size of 0 (length unknown) or anything over 4096 gets 4096 characters. For example,
        // varchar(50) gets room for 51 SQLWCHARs, the extra one for the terminator the driver
        // writes.
        const SQLULEN chars =
            columnSize == 0 || columnSize > longestBoundText ? longestBoundText : columnSize;
        column.cType = SQL_C_WCHAR;
        column.size = SQLLEN((chars + 1) * sizeof(SQLWCHAR));
        break;
    }
    default:
        return std::nullopt;
    }
    return column;
}

// Reads in 8192-character pieces. SQL_SUCCESS_WITH_INFO means more remains, so the loop goes on;
// SQL_SUCCESS or SQL_NO_DATA ends it.
QString wholeText(SQLHANDLE statement, SQLUSMALLINT number)
{
    QString text;
    std::vector<SQLWCHAR> buffer(8192);
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(statement, number, SQL_C_WCHAR, buffer.data(),
                                       SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw DatabaseError(diagnostics(statement));
        // A NULL value gives a null QString.
        if (indicator == SQL_NULL_DATA)
            return {};
        // Each piece holds at most 8191 characters because the driver writes a terminator.
        // SQL_NO_TOTAL means the buffer was filled.
        SQLLEN chars = buffer.size() - 1;
        if (indicator != SQL_NO_TOTAL && indicator / SQLLEN(sizeof(SQLWCHAR)) < chars)
            chars = indicator / SQLLEN(sizeof(SQLWCHAR));
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), chars);
        if (r == SQL_SUCCESS)
            break;
    }
    return text;
}

QVariant valueOf(const BoundColumn& column, const char* data, SQLLEN indicator,
                 SQLHANDLE statement, SQLUSMALLINT number)
{
    if (indicator == SQL_NULL_DATA)
        return {};
    // The C type chosen by columnFor decides how the bytes at data are read.
    switch (column.cType) {
    case SQL_C_SLONG:
        return int(*reinterpret_cast<const SQLINTEGER*>(data));
    case SQL_C_SBIGINT:
        return qlonglong(*reinterpret_cast<const SQLBIGINT*>(data));
    case SQL_C_DOUBLE:
        return double(*reinterpret_cast<const SQLDOUBLE*>(data));
    case SQL_C_DATE:
    case SQL_C_TYPE_DATE: {
        const auto* d = reinterpret_cast<const SQL_DATE_STRUCT*>(data);
        return QDate(d->year, d->month, d->day);
    }
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_TIMESTAMP: {
        const auto* t = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(data);
        // fraction is in nanoseconds, so dividing by 1,000,000 gives milliseconds: 123456789
        // becomes 123.
        return QDateTime(QDate(t->year, t->month, t->day),
                         QTime(t->hour, t->minute, t->second, int(t->fraction / 1000000)));
    }
    default: {
        // indicator is in bytes, and room leaves out the terminator. With 2-byte SQLWCHAR,
        // varchar(50) has size 102 and room 100, so a 60-character value (indicator 120) is read
        // again whole.
        const SQLLEN room = column.size - SQLLEN(sizeof(SQLWCHAR));
        if (indicator == SQL_NO_TOTAL || indicator > room)
            return wholeText(statement, number);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                  indicator / SQLLEN(sizeof(SQLWCHAR)));
    }
    }
}

} // namespace

std::optional<std::vector<QList<QVariant>>> fetchAllBound(QSqlQuery& query)
{
    SQLHANDLE statement = statementHandle(query);
    if (!statement)
        return std::nullopt;
    SQLSMALLINT columnCount = 0;
    // Declines when there are no result columns or when ODBC's column count differs from Qt's
    // record.
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columnCount)) || columnCount <= 0 ||
        columnCount != query.record().count())
        return std::nullopt;

    std::vector<BoundColumn> columns;
    columns.reserve(columnCount);
    SQLLEN rowSize = 0;
    for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, number, name, SQLSMALLINT(std::size(name)),
                                           &nameLength, &sqlType, &columnSize, &digits,
                                           &nullable)))
            return std::nullopt;
        std::optional<BoundColumn> column = columnFor(sqlType, columnSize);
        if (!column)
            return std::nullopt;
        // Each value buffer and each indicator starts on an 8-byte boundary. For example, an int
        // column at offset 0 of size 4 puts its indicator at 8, and the next column starts at 16.
        const auto align = [](SQLLEN n) { return (n + 7) & ~SQLLEN(7); };
        column->offset = rowSize;
        column->indicatorOffset = align(rowSize + column->size);
        rowSize = column->indicatorOffset + align(sizeof(SQLLEN));
        columns.push_back(*column);
    }

    // One row buffer is reused by every fetch, so each row's values are converted before the next
    // SQLFetch overwrites it.
    auto row = std::make_unique<char[]>(size_t(rowSize));
    for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
        const BoundColumn& c = columns[number - 1];
        if (!SQL_SUCCEEDED(SQLBindCol(statement, number, c.cType, row.get() + c.offset, c.size,
                                      reinterpret_cast<SQLLEN*>(row.get() + c.indicatorOffset)))) {
            // Unbinds any columns already bound before declining.
            SQLFreeStmt(statement, SQL_UNBIND);
            return std::nullopt;
        }
    }

    std::vector<QList<QVariant>> rows;
    // An error while fetching or reading text again unbinds the columns, then rethrows.
    try {
        while (true) {
            const SQLRETURN r = SQLFetch(statement);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                throw DatabaseError(diagnostics(statement));
            QList<QVariant> values;
            values.reserve(columnCount);
            for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
                const BoundColumn& c = columns[number - 1];
                const SQLLEN indicator =
                    *reinterpret_cast<const SQLLEN*>(row.get() + c.indicatorOffset);
                values.append(valueOf(c, row.get() + c.offset, indicator, statement, number));
            }
            rows.push_back(std::move(values));
        }
    } catch (...) {
        SQLFreeStmt(statement, SQL_UNBIND);
        throw;
    }
    // The columns are unbound so that later use of the statement does not write into the freed row
    // buffer.
    SQLFreeStmt(statement, SQL_UNBIND);
    return rows;
}

} // namespace db
