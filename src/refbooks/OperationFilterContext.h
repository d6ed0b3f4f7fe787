#pragma once

#include <QString>

// What the record editor tells the operations list about its requisition
// fields, read as they stand whenever the list filters.
class OperationFilterContext {
public:
    virtual ~OperationFilterContext() = default;

    // A requisition or a requisition line is chosen (the requisition field's
    // trimmed text or the line field's text is not empty).
    virtual bool hasRequisitionOrLine() const = 0;
    // The product of the current line's goods (its s_gds_mc), as text.
    virtual QString lineProductId() const = 0;
};
