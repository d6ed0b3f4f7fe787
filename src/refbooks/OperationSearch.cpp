/*
 * Builds the filter of the operations list from the typed search text and the record editor's
 * chosen requisition line, then sets the filter on the list query or clears it. A chosen line
 * always narrows the list to its product, and typed text is joined to that with "and".
 */
#include "OperationSearch.h"

#include "OperationFilterContext.h"
#include "db/Query.h"
#include "db/SqlQuote.h"

QString lineProductFilter(const QString& lineProductId)
{
    bool ok = false;
    // Text such as " 12 " reads as 12, while empty text or text like "12a" fails and gives i_id=0.
    const qlonglong product = lineProductId.trimmed().toLongLong(&ok);
    // Written as a number, so that whatever the line holds cannot break the filter.
    return QStringLiteral("i_id=") + QString::number(ok ? product : 0);
}

std::optional<QString> operationSearchFilter(const QString& typed,
                                             const OperationFilterContext* context)
{
    const bool searching = !typed.trimmed().isEmpty();
    const QString byMark = db::prefixFilter(QStringLiteral("marka"), typed);
    if (context && context->hasRequisitionOrLine()) {
        const QString byLine = lineProductFilter(context->lineProductId());
        // With line product 12 and typed "ab", this gives "i_id=12 and " followed by the marka
        // prefix filter; with nothing typed, it gives i_id=12 alone.
        return searching ? byLine + QStringLiteral(" and ") + byMark : byLine;
    }
    if (searching)
        return byMark;
    return std::nullopt;
}

void applyOperationSearch(db::Query& operations, const QString& typed,
                          const OperationFilterContext* context)
{
    const std::optional<QString> filter = operationSearchFilter(typed, context);
    if (!filter) {
        operations.setFiltered(false);
        return;
    }
    operations.setFilter(*filter);
    operations.setFiltered(true);
}
