#pragma once

#include <QString>

namespace db {
class Query;
}

// The search field of a list: an empty text shows every fetched row, any
// other text (blanks included, as typed) keeps the rows whose field begins
// with it. The text is quoted, so a quote in it cannot break the filter.
void applyPrefixSearch(db::Query& query, const QString& field, const QString& typed);
