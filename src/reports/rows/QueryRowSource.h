#pragma once

#include "engine/RowSource.h"

namespace db {
class Query;
}

namespace rows {

// The visible rows of an open query, its client-side filter applied, in their order.
// Reads them by position and leaves the query's current row alone.
class QueryRowSource final : public report::RowSource {
public:
    explicit QueryRowSource(const db::Query& query);

    [[nodiscard]] QStringList fieldNames() const override;
    [[nodiscard]] bool next() override;
    [[nodiscard]] QVariant value(int field) const override;
    [[nodiscard]] std::optional<int> rowCount() const override;

private:
    const db::Query& m_query;
    int m_row = -1;
};

} // namespace rows
