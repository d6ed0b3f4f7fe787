/*
 * Builds the subclass's own definition and adds the page note to it through the shared layout
 * parts.
 */
#include "ReportLayout.h"

#include "LayoutParts.h"

namespace layouts {

report::ReportDefinition ReportLayout::definitionNoting(const QString& note) const
{
    report::ReportDefinition d = definition();
    parts::addPageNote(d, note);
    return d;
}

} // namespace layouts
