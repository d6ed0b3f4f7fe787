#pragma once

#include "RunningTotal.h"
#include "engine/Expression.h"
#include "engine/PageModel.h"
#include "engine/ReportDefinition.h"
#include "engine/ReportNumberFormat.h"

#include <QPointF>

namespace report {

// A band made ready for one layout run: expressions parsed and bound to the
// row's fields, styles numbered, running totals kept.
class BoundBand {
public:
    [[nodiscard]] bool bind(const Band& band, const QStringList& fields,
                            std::vector<TextStyle>& styles, QString* error);

    [[nodiscard]] double height() const { return m_band->height; }
    // Adds the row to every SUM() of the band.
    void accumulate(const std::vector<Value>& row, QChar decimalSeparator);
    void resetTotals();
    // Puts the band on the page with its top left corner at origin.
    void put(Page& page, QPointF origin, double width, int pageNumber,
             const std::vector<Value>& row, QChar decimalSeparator) const;

private:
    struct BoundCell {
        const Cell* cell = nullptr;
        int style = 0;
        std::optional<Expression> expression;
        ReportNumberFormat format;
        std::vector<RunningTotal> totals;
    };

    [[nodiscard]] QString cellText(const BoundCell& bound, int pageNumber,
                                   const std::vector<Value>& row, QChar decimalSeparator) const;

    const Band* m_band = nullptr;
    std::vector<BoundCell> m_cells;
    bool m_hasTotals = false;
};

} // namespace report
