/*
 * Turns a search field's text into a query filter. Empty text switches filtering off without
 * replacing the stored filter.
 */
#include "PrefixSearch.h"

#include "db/Query.h"
#include "db/SqlQuote.h"

void applyPrefixSearch(db::Query& query, const QString& field, const QString& typed)
{
    if (typed.isEmpty()) {
        query.setFiltered(false);
        return;
    }
    query.setFilter(db::prefixFilter(field, typed));
    query.setFiltered(true);
}
