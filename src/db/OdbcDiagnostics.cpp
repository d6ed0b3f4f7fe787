#include "OdbcDiagnostics.h"

#include <iterator>
#include <sqlext.h>

namespace db {

QString odbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    SQLWCHAR state[6];
    SQLWCHAR text[2048];
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    QString message;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &nativeError, text,
                                      SQLSMALLINT(std::size(text)), &length));
         ++record) {
        if (!message.isEmpty())
            message += u'\n';
        const SQLSMALLINT chars = std::min<SQLSMALLINT>(length, std::size(text) - 1);
        message += QString(reinterpret_cast<const QChar*>(text), chars).trimmed();
    }
    return message.isEmpty() ? QStringLiteral("Ошибка выполнения запроса") : message;
}

} // namespace db
