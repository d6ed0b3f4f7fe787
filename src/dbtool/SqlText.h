#pragma once

#include <QString>

namespace sql_text {

// An identifier or a literal as the server reads it (standard conforming strings).
QString quoteIdentifier(const QString& name);
QString quoteLiteral(const QString& value);

// The accounts a step names, as psql -v owner=... -v builtin=... would read
// them: :"owner" the owner of the workshop's schema, :"builtin" and :'builtin'
// the client's built-in account, as an identifier and as a literal.
struct StepAccounts {
    QString owner;
    QString builtin;
};

QString withAccounts(const QString& stepText, const StepAccounts& accounts);

} // namespace sql_text
