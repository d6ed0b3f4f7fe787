#pragma once

#include "engine/PageModel.h"

class QPagedPaintDevice;
class QPainter;

namespace report {

// Paints laid-out pages on a printer, a PDF writer or any paged device.
class PagePainter {
public:
    // Sets the device to A4 in the model's orientation, with no margins of its
    // own, and paints every page; false when painting could not start.
    [[nodiscard]] static bool paint(const PageModel& model, QPagedPaintDevice& device);

    // Paints one page with the painter's origin at the page's top left corner.
    static void paintPage(QPainter& painter, const PageModel& model, int page,
                          double dotsPerMillimetre);
};

} // namespace report
