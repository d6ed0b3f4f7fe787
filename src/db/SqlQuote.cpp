/*
 * Builds single-quoted SQL literals from user text and LIKE prefix filters whose wildcard
 * characters are escaped with a backslash.
 */
#include "SqlQuote.h"

namespace db {

QString quoteText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString prefixFilter(const QString& field, const QString& prefix)
{
    QString literal;
    literal.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        // Example: the prefix 5_% becomes the literal '5\_\%%'.
        if (c == u'%' || c == u'_' || c == u'\\')
            literal += u'\\';
        literal += c;
    }
    return field + QStringLiteral(" like ") + quoteText(literal + u'%');
}

} // namespace db
