#include "OdbcColumns.h"

#include "DatabaseError.h"
#include "OdbcDiagnostics.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <sqlext.h>
#include <vector>

namespace db {

namespace {

// Texts arrive in UTF-16, numbers and dates in the driver's binary forms, big
// integers and timestamps as their ASCII text.
// Text longer than a bound buffer is read again whole; the buffers only need
// to hold the usual lengths, and small rows let one fetch take many.
constexpr SQLULEN longestBoundText = 1024;

// Digits that always fit a 64-bit integer and, as a double, stay exact.
constexpr SQLULEN mostWholeDigits = 15;

int digitsAt(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

} // namespace

std::optional<BoundColumn> columnFor(SQLSMALLINT sqlType, SQLULEN columnSize,
                                     SQLSMALLINT decimalDigits)
{
    BoundColumn column;
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
        column.kind = ColumnKind::Integer;
        column.cType = SQL_C_SLONG;
        column.size = 8;
        break;
    case SQL_BIGINT:
        column.kind = ColumnKind::BigInteger;
        column.size = 24;
        break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        // Keys are numeric(15,0): read as integers, which the driver converts
        // far more cheaply than decimals, and kept as the doubles every
        // numeric column gives. (The driver reads a 'NaN', which no key
        // holds, as 0 here.)
        if (decimalDigits == 0 && columnSize > 0 && columnSize <= mostWholeDigits) {
            column.kind = ColumnKind::WholeNumber;
            column.cType = SQL_C_SBIGINT;
            column.size = 8;
            break;
        }
        [[fallthrough]];
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
        column.kind = ColumnKind::Real;
        column.cType = SQL_C_DOUBLE;
        column.size = 8;
        break;
    // The driver speaks ODBC 2 to Qt and reports dates with the older codes.
    case SQL_DATE:
    case SQL_TYPE_DATE:
        column.kind = ColumnKind::Date;
        column.cType = sqlType == SQL_DATE ? SQL_C_DATE : SQL_C_TYPE_DATE;
        column.size = sizeof(SQL_DATE_STRUCT);
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        column.kind = ColumnKind::Timestamp;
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
        column.kind = ColumnKind::WideText;
        column.cType = SQL_C_WCHAR;
        column.size = SQLLEN((chars * 2 + 1) * sizeof(SQLWCHAR));
        break;
    }
    default:
        return std::nullopt;
    }
    return column;
}

BoundColumn anyColumn()
{
    // Whatever else the server sends is read as the driver writes it as text.
    BoundColumn column;
    column.kind = ColumnKind::WideText;
    column.cType = SQL_C_WCHAR;
    column.size = SQLLEN((longestBoundText + 1) * sizeof(SQLWCHAR));
    return column;
}

bool appendValue(QList<QVariant>& values, const BoundColumn& column, const char* data,
                 SQLLEN length)
{
    if (length == SQL_NULL_DATA) {
        values.emplaceBack();
        return true;
    }
    switch (column.kind) {
    case ColumnKind::Integer:
        values.emplaceBack(int(*reinterpret_cast<const SQLINTEGER*>(data)));
        return true;
    case ColumnKind::WholeNumber:
        values.emplaceBack(double(*reinterpret_cast<const SQLBIGINT*>(data)));
        return true;
    case ColumnKind::Real:
        values.emplaceBack(double(*reinterpret_cast<const SQLDOUBLE*>(data)));
        return true;
    case ColumnKind::Date: {
        const auto* d = reinterpret_cast<const SQL_DATE_STRUCT*>(data);
        values.emplaceBack(QDate(d->year, d->month, d->day));
        return true;
    }
    case ColumnKind::WideText:
        if (length == SQL_NO_TOTAL || length > column.size - SQLLEN(sizeof(SQLWCHAR)))
            return false;
        values.emplaceBack(textOf(data, length / SQLLEN(sizeof(SQLWCHAR))));
        return true;
    case ColumnKind::BigInteger:
    case ColumnKind::Timestamp:
        break;
    }
    if (length == SQL_NO_TOTAL || length > column.size - 1)
        throw DatabaseError(QStringLiteral("Значение не помещается в буфер чтения"));
    if (column.kind == ColumnKind::BigInteger) {
        qlonglong value = 0;
        std::from_chars(data, data + length, value);
        values.emplaceBack(value);
        return true;
    }
    if (length < 19) {
        values.emplaceBack(QDateTime::fromString(QString::fromLatin1(data, length), Qt::ISODate));
        return true;
    }
    int milliseconds = 0;
    if (length > 20 && data[19] == '.') {
        for (int i = 20, scale = 100; i < length && i < 23; ++i, scale /= 10)
            milliseconds += (data[i] - '0') * scale;
    }
    values.emplaceBack(
        QDateTime(QDate(digitsAt(data, 4), digitsAt(data + 5, 2), digitsAt(data + 8, 2)),
                  QTime(digitsAt(data + 11, 2), digitsAt(data + 14, 2), digitsAt(data + 17, 2),
                        milliseconds)));
    return true;
}

QString readWholeText(SQLHSTMT statement, SQLUSMALLINT number)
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

} // namespace db
