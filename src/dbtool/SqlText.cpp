/*
 * Quotes identifiers and literals by doubling the embedded quote character, and substitutes the
 * psql-style account variables into step text.
 */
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

// This is plain text replacement, not SQL-aware: occurrences inside comments or string literals
// are replaced too. Any other psql variable is left as written.
QString withAccounts(const QString& stepText, const StepAccounts& accounts)
{
    QString text = stepText;
    return text.replace(QLatin1String(":\"owner\""), quoteIdentifier(accounts.owner))
        .replace(QLatin1String(":\"builtin\""), quoteIdentifier(accounts.builtin))
        .replace(QLatin1String(":'builtin'"), quoteLiteral(accounts.builtin));
}

} // namespace sql_text
