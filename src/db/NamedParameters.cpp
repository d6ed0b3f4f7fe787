#include "NamedParameters.h"

namespace db {

namespace {
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i;
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            result.sql += sql.mid(start, i - start + 1);
            continue;
        }
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            result.sql += QStringLiteral("::");
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            result.names << sql.mid(i + 1, j - i - 1);
            result.sql += u'?';
            i = j - 1;
            continue;
        }
        result.sql += c;
    }
    return result;
}

} // namespace db
