/*
 * Collects the ODBC diagnostic records of a handle into one text. odbcError then hands that text
 * and the first record's SQLSTATE to statementError, which picks the message.
 */
#include "OdbcDiagnostics.h"

#include <iterator>
#include <sqlext.h>

namespace db {

namespace {
struct Diagnostics {
    QString state; // of the first record
    QString text;
};

Diagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    SQLWCHAR state[6];
    SQLWCHAR text[2048];
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    Diagnostics result;
    // Records are numbered from 1, and reading stops at the first one SQLGetDiagRecW cannot
    // return. Each message goes on its own line.
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &nativeError, text,
                                      SQLSMALLINT(std::size(text)), &length));
         ++record) {
        if (record == 1)
            result.state = QString(reinterpret_cast<const QChar*>(state), 5);
        if (!result.text.isEmpty())
            result.text += u'\n';
        // length gives the full message length, which can exceed the buffer. It is capped at 2047
        // characters so that only what was written is read.
        const SQLSMALLINT chars = std::min<SQLSMALLINT>(length, std::size(text) - 1);
        result.text += QString(reinterpret_cast<const QChar*>(text), chars).trimmed();
    }
    // With no records a fixed message is used, so the error text is never empty.
    if (result.text.isEmpty())
        result.text = QStringLiteral("Ошибка выполнения запроса");
    return result;
}
} // namespace

QString odbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    return readDiagnostics(handleType, handle).text;
}

DatabaseError odbcError(SQLSMALLINT handleType, SQLHANDLE handle)
{
    const Diagnostics diagnostics = readDiagnostics(handleType, handle);
    return statementError(diagnostics.state, diagnostics.text);
}

} // namespace db
