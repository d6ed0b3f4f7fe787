#pragma once

#include "engine/RowSource.h"

#include <QList>

namespace report {

// Rows held in memory: for tests and for data that a window computes itself.
class MemoryRowSource final : public RowSource {
public:
    MemoryRowSource(QStringList fields, QList<QVariantList> rows);

    [[nodiscard]] QStringList fieldNames() const override { return m_fields; }
    [[nodiscard]] bool next() override;
    [[nodiscard]] QVariant value(int field) const override;
    [[nodiscard]] std::optional<int> rowCount() const override { return int(m_rows.size()); }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_current = -1;
};

} // namespace report
