#pragma once

#include "engine/PageModel.h"

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace report {

// Paints laid-out pages on a printer, a PDF writer or any paged device.
class PagePainter {
public:
    // Sets the device to A4 in the model's orientation, with no margins of its
    // own, and paints every page; false when painting could not start.
    [[nodiscard]] static bool paint(const PageModel& model, QPagedPaintDevice& device);
    // The same for pages kept elsewhere: `format` gives the page size, font and
    // styles, `pageAt` each of the `count` pages when its turn comes.
    [[nodiscard]] static bool paint(const PageModel& format, int count,
                                    const std::function<const Page&(int)>& pageAt,
                                    QPagedPaintDevice& device);

    // Paints one page with the painter's origin at the page's top left corner.
    static void paintPage(QPainter& painter, const PageModel& format, const Page& page,
                          double dotsPerMillimetre);
};

} // namespace report
