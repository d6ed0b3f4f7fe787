#include "ScopedQueryView.h"

#include "Query.h"

namespace db {

ScopedQueryView::ScopedQueryView(Query& query)
    : m_query(query)
    , m_filter(query.filter())
    , m_filtered(query.isFiltered())
{
}

ScopedQueryView::~ScopedQueryView()
{
    try {
        // Switch off first: the old text then applies in one step, and a text
        // the current rows cannot take is never compiled against them.
        m_query.setFiltered(false);
        m_query.setFilter(m_filter);
        m_query.setFiltered(m_filtered);
    } catch (...) {
        // A text it took before it takes again; if not, the filter stays off.
    }
}

} // namespace db
