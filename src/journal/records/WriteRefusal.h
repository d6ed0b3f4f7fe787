#pragma once

#include <QString>
#include <optional>

// What a write of the record editor came to: nothing when it was written,
// otherwise the refusal in the operator's words, with nothing written.
using WriteRefusal = std::optional<QString>;

namespace write_refusal {

// The record was accepted or deleted by another operator since it was read.
QString recordAcceptedMeanwhile();

// The record was changed by another operator since the editor showed it.
QString recordChangedMeanwhile();

// Whether a consumption is more than a lot holds, both to 3 decimals.
bool exceedsLot(double consumption, double remainder);

// The lot holds less than the consumption at the moment of writing.
QString lotExceeded(double remainder);

} // namespace write_refusal
