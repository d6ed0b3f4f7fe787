#pragma once

#include <QString>

namespace db {

class Query;

// Restores a shared query's client-side filter and its switch when the scope
// ends, however it ends: a window that narrows a shared query for a while
// never leaves it narrowed after a failure.
class ScopedQueryView {
public:
    explicit ScopedQueryView(Query& query);
    ~ScopedQueryView();
    ScopedQueryView(const ScopedQueryView&) = delete;
    ScopedQueryView& operator=(const ScopedQueryView&) = delete;

private:
    Query& m_query;
    QString m_filter;
    bool m_filtered;
};

} // namespace db
