#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <sqlext.h>

namespace db {

enum class ColumnKind { Integer, BigInteger, WholeNumber, Real, Date, Timestamp, WideText };

// How one result column is bound: the C type the driver converts to and where
// the value and its length sit in a row of the fetch buffer.
struct BoundColumn {
    ColumnKind kind = ColumnKind::WideText;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN size = 0;   // bytes of the value buffer
    SQLLEN offset = 0; // of the value buffer in the row buffer
    SQLLEN indicatorOffset = 0;
    bool bound = true; // a function returning nothing gives a column no driver can convert
};

// The binding for a column the driver describes; nullopt for a type read as
// the driver writes it as text.
std::optional<BoundColumn> columnFor(SQLSMALLINT sqlType, SQLULEN columnSize,
                                     SQLSMALLINT decimalDigits);
BoundColumn anyColumn();

// Appends the value of one bound column of a fetched row; false, appending
// nothing, for a text longer than its buffer, to be read again whole. Throws
// DatabaseError.
bool appendValue(QList<QVariant>& values, const BoundColumn& column, const char* data,
                 SQLLEN length);

// The driver's UTF-16 taken as it is: QString::fromUtf16 would read a leading
// U+FEFF or U+FFFE as a byte order mark and drop it or swap every byte.
inline QString textOf(const void* data, qsizetype chars)
{
    return QString(static_cast<const QChar*>(data), chars);
}

// Reads a column of the statement's current row whole through SQLGetData.
QString readWholeText(SQLHSTMT statement, SQLUSMALLINT number);

} // namespace db
