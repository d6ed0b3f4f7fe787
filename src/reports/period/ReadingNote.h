#pragma once

#include "db/ReadingSource.h"

#include <QString>

namespace report_period {

// The line a report or chart read on a standby carries, saying how far its
// data reaches; empty for the primary, whose data is current.
[[nodiscard]] QString readingNote(const db::ReadingSource& source);

} // namespace report_period
