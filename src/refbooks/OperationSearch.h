#pragma once

#include <QString>

#include <optional>

class OperationFilterContext;

namespace db {
class Query;
}

// The filter of the operations list for a search text as typed; nullopt
// switches the filter off. With a requisition or line chosen in the record
// editor (context may be null: nothing chosen) the list keeps to that line's
// product whatever the text.
std::optional<QString> operationSearchFilter(const QString& typed,
                                             const OperationFilterContext* context);

// "i_id=<product>": the line's product, or 0 (no product) when the line has
// none that reads as a whole number.
QString lineProductFilter(const QString& lineProductId);

void applyOperationSearch(db::Query& operations, const QString& typed,
                          const OperationFilterContext* context);
