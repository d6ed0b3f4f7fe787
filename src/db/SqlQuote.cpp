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
    return field + QStringLiteral(" like ") + quoteText(prefix + u'%');
}

} // namespace db
