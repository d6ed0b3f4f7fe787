/*
 * Rewrites SQL with ":name" placeholders into ODBC's positional form in one pass. At each
 * position, toPositional first asks skipLiteral whether a comment, quoted string or identifier, or
 * dollar-quoted body starts there, and copies such a span whole. Outside those spans, "::" is
 * copied as a cast, and ':' followed by a name start becomes '?' with the name recorded.
 */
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

// The end (exclusive) of the quoted text, comment or dollar-quoted body that
// starts at `i`, or `i` when nothing of the kind starts there.
qsizetype skipLiteral(const QString& sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    if (c == u'-' && next == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? n : end;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    // The tag takes letters and underscores and stops at a digit. So "$body$...$body$" is skipped
    // up to the end of its closing tag, while "$1" has no closing '$', returns i and is copied as
    // plain text.
    if (c == u'$') {
        qsizetype j = i + 1;
        while (j < n && isNameChar(sql[j]) && !sql[j].isDigit())
            ++j;
        if (j < n && sql[j] == u'$') {
            const QString tag = sql.mid(i, j - i + 1);
            const qsizetype end = sql.indexOf(tag, j + 1);
            return end < 0 ? n : end + tag.size();
        }
        return i;
    }
    // An E starts an escape string only when it is not the last letter of a longer word, so a name
    // ending in e before a quote is still read as a plain literal.
    const bool escaped =
        (c == u'E' || c == u'e') && next == u'\'' && (i == 0 || !isNameChar(sql[i - 1]));
    if (c != u'\'' && c != u'"' && !escaped)
        return i;
    const qsizetype open = escaped ? i + 1 : i;
    const QChar quote = sql[open];
    qsizetype j = open + 1;
    while (j < n) {
        // Inside an escape string a backslash skips the character after it, so \' does not close
        // the literal.
        if (escaped && sql[j] == u'\\') {
            j += 2;
            continue;
        }
        if (sql[j] == quote) {
            // A doubled quote is a quote inside the literal, not its end.
            if (j + 1 < n && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // An unterminated literal runs to the end of the text.
    return n;
}

} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype skipped = skipLiteral(sql, i);
        if (skipped > i) {
            result.sql += sql.mid(i, skipped - i);
            // The loop's ++i then moves i onto skipped.
            i = skipped - 1;
            continue;
        }
        const QChar c = sql[i];
        // "::" must be consumed as a pair. Otherwise, in "x::int" the second colon would be read
        // as a placeholder named int.
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            result.sql += QStringLiteral("::");
            ++i;
            continue;
        }
        // For example, ":id = :id" gives the text "? = ?" and the names id, id.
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
