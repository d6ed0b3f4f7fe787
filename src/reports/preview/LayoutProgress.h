#pragma once

#include <limits>

class QWidget;

namespace report {

class LayoutRun;

// Lays a run out until it has `pages` finished pages, or to its end, while
// the window stays alive: a progress dialog shows how far the rows are and
// lets the user cancel a long report. Input meant for any other window is
// dropped meanwhile. False when the user cancelled.
[[nodiscard]] bool layOutWithProgress(LayoutRun& run, QWidget* parent,
                                      int pages = std::numeric_limits<int>::max());

} // namespace report
