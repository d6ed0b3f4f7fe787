#include "OdbcResultReader.h"

#include "DatabaseError.h"
#include "OdbcDiagnostics.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <memory>
#include <sqlext.h>

namespace db {

namespace {

enum class Kind { Integer, BigInteger, Real, Date, Timestamp, WideText };

struct BoundColumn {
    Kind kind = Kind::WideText;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN size = 0;   // bytes of the value buffer
    SQLLEN offset = 0; // of the value buffer in the row buffer
    SQLLEN indicatorOffset = 0;
    bool bound = true; // a function returning nothing gives a column no driver can convert
};

// Texts arrive in UTF-16, numbers and dates in the driver's binary forms, big
// integers and timestamps as their ASCII text.
// Text longer than a bound buffer is read again whole; the buffers only need
// to hold the usual lengths.
constexpr SQLULEN longestBoundText = 4096;

std::optional<BoundColumn> columnFor(SQLSMALLINT sqlType, SQLULEN columnSize)
{
    BoundColumn column;
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
        column.kind = Kind::Integer;
        column.cType = SQL_C_SLONG;
        column.size = 8;
        break;
    case SQL_BIGINT:
        column.kind = Kind::BigInteger;
        column.size = 24;
        break;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        column.kind = Kind::Real;
        column.cType = SQL_C_DOUBLE;
        column.size = 8;
        break;
    // The driver speaks ODBC 2 to Qt and reports dates with the older codes.
    case SQL_DATE:
    case SQL_TYPE_DATE:
        column.kind = Kind::Date;
        column.cType = sqlType == SQL_DATE ? SQL_C_DATE : SQL_C_TYPE_DATE;
        column.size = sizeof(SQL_DATE_STRUCT);
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        column.kind = Kind::Timestamp;
        column.size = 48;
        break;
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_WCHAR:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR: {
        // Through the driver's own conversion: it also applies the connection's
        // line-end setting, which raw bytes would not survive.
        const SQLULEN chars =
            columnSize == 0 || columnSize > longestBoundText ? longestBoundText : columnSize;
        column.kind = Kind::WideText;
        column.cType = SQL_C_WCHAR;
        column.size = SQLLEN((chars * 2 + 1) * sizeof(SQLWCHAR));
        break;
    }
    default:
        return std::nullopt;
    }
    return column;
}

// The driver's UTF-16 taken as it is: QString::fromUtf16 would read a leading
// U+FEFF or U+FFFE as a byte order mark and drop it or swap every byte.
QString textOf(const void* data, qsizetype chars)
{
    return QString(static_cast<const QChar*>(data), chars);
}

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
            throw odbcError(SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA)
            return {};
        SQLLEN chars = buffer.size() - 1;
        if (indicator != SQL_NO_TOTAL && indicator / SQLLEN(sizeof(SQLWCHAR)) < chars)
            chars = indicator / SQLLEN(sizeof(SQLWCHAR));
        text += textOf(buffer.data(), chars);
        if (r == SQL_SUCCESS)
            break;
    }
    return text;
}

int digitsAt(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

QVariant valueOf(const BoundColumn& column, const char* data, SQLLEN length, SQLHANDLE statement,
                 SQLUSMALLINT number)
{
    if (length == SQL_NULL_DATA)
        return {};
    const SQLLEN room =
        column.kind == Kind::WideText ? column.size - SQLLEN(sizeof(SQLWCHAR)) : column.size - 1;
    const bool fixedSize = column.kind != Kind::WideText && column.kind != Kind::Timestamp &&
                           column.kind != Kind::BigInteger;
    if (!fixedSize && (length == SQL_NO_TOTAL || length > room)) {
        if (column.kind == Kind::WideText)
            return wholeText(statement, number);
        throw DatabaseError(QStringLiteral("Значение не помещается в буфер чтения"));
    }
    switch (column.kind) {
    case Kind::Integer:
        return int(*reinterpret_cast<const SQLINTEGER*>(data));
    case Kind::BigInteger: {
        qlonglong value = 0;
        std::from_chars(data, data + length, value);
        return value;
    }
    case Kind::Real:
        return double(*reinterpret_cast<const SQLDOUBLE*>(data));
    case Kind::Date: {
        const auto* d = reinterpret_cast<const SQL_DATE_STRUCT*>(data);
        return QDate(d->year, d->month, d->day);
    }
    case Kind::Timestamp: {
        if (length < 19)
            return QDateTime::fromString(QString::fromLatin1(data, length), Qt::ISODate);
        int milliseconds = 0;
        if (length > 20 && data[19] == '.') {
            for (int i = 20, scale = 100; i < length && i < 23; ++i, scale /= 10)
                milliseconds += (data[i] - '0') * scale;
        }
        return QDateTime(QDate(digitsAt(data, 4), digitsAt(data + 5, 2), digitsAt(data + 8, 2)),
                         QTime(digitsAt(data + 11, 2), digitsAt(data + 14, 2),
                               digitsAt(data + 17, 2), milliseconds));
    }
    case Kind::WideText:
        return textOf(data, length / SQLLEN(sizeof(SQLWCHAR)));
    }
    return {};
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

BoundColumn anyColumn()
{
    // Whatever else the server sends is read as the driver writes it as text.
    BoundColumn column;
    column.kind = Kind::WideText;
    column.cType = SQL_C_WCHAR;
    column.size = SQLLEN((longestBoundText + 1) * sizeof(SQLWCHAR));
    return column;
}

} // namespace

ResultRows readAllRows(SQLHSTMT statement)
{
    ResultRows result;
    SQLSMALLINT columnCount = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columnCount)))
        throw odbcError(SQL_HANDLE_STMT, statement);
    if (columnCount <= 0)
        return result;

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
                                           &nameLength, &sqlType, &columnSize, &digits, &nullable)))
            throw odbcError(SQL_HANDLE_STMT, statement);
        result.fields << textOf(name, std::min<SQLSMALLINT>(nameLength, std::size(name) - 1));
        BoundColumn column = columnFor(sqlType, columnSize).value_or(anyColumn());
        // The driver reports a void column as text: only text columns need asking.
        column.bound = column.kind != Kind::WideText || !isVoid(statement, number);
        const auto align = [](SQLLEN n) { return (n + 7) & ~SQLLEN(7); };
        column.offset = rowSize;
        column.indicatorOffset = align(rowSize + column.size);
        rowSize = column.indicatorOffset + align(sizeof(SQLLEN));
        columns.push_back(column);
    }

    auto row = std::make_unique<char[]>(size_t(rowSize));
    for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
        const BoundColumn& c = columns[number - 1];
        if (!c.bound)
            continue;
        if (!SQL_SUCCEEDED(SQLBindCol(statement, number, c.cType, row.get() + c.offset, c.size,
                                      reinterpret_cast<SQLLEN*>(row.get() + c.indicatorOffset))))
            throw odbcError(SQL_HANDLE_STMT, statement);
    }

    while (true) {
        const SQLRETURN r = SQLFetch(statement);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw odbcError(SQL_HANDLE_STMT, statement);
        QList<QVariant> values;
        values.reserve(columnCount);
        for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
            const BoundColumn& c = columns[number - 1];
            if (!c.bound) {
                values.append(QVariant());
                continue;
            }
            const SQLLEN indicator =
                *reinterpret_cast<const SQLLEN*>(row.get() + c.indicatorOffset);
            values.append(valueOf(c, row.get() + c.offset, indicator, statement, number));
        }
        result.rows.push_back(std::move(values));
    }
    SQLFreeStmt(statement, SQL_UNBIND);
    return result;
}

} // namespace db
