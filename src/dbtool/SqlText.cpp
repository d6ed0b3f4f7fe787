#include "SqlText.h"

namespace sql_text {

QString quoteIdentifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString quoteLiteral(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString withOwner(const QString& stepText, const QString& owner)
{
    QString text = stepText;
    return text.replace(QLatin1String(":\"owner\""), quoteIdentifier(owner));
}

} // namespace sql_text
