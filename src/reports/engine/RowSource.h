#pragma once

#include <QStringList>
#include <QVariant>
#include <optional>

namespace report {

// The rows a report is laid out over, read once from the first to the last.
// A window adapts its query to this, so the engine never sees the database.
class RowSource {
public:
    virtual ~RowSource() = default;

    [[nodiscard]] virtual QStringList fieldNames() const = 0;
    // Moves to the next row, the first one on the first call; false past the last.
    [[nodiscard]] virtual bool next() = 0;
    // The value of a field of the current row, by its position in fieldNames().
    [[nodiscard]] virtual QVariant value(int field) const = 0;
    // The number of rows when it is known without reading them, for progress display.
    [[nodiscard]] virtual std::optional<int> rowCount() const { return std::nullopt; }
};

} // namespace report
