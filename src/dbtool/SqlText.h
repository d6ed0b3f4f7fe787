#pragma once

#include <QString>

namespace sql_text {

// An identifier or a literal as the server reads it (standard conforming strings).
QString quoteIdentifier(const QString& name);
QString quoteLiteral(const QString& value);

// The steps name the workshop's account as :"owner" (as psql -v owner=... would
// read them); the tool puts the quoted account name there.
QString withOwner(const QString& stepText, const QString& owner);

} // namespace sql_text
