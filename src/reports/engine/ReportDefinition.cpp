/*
 * Answers size questions and looks up cells in a report definition by searching its bands in print
 * order.
 */
#include "engine/ReportDefinition.h"

namespace report {

namespace {

Cell* findIn(Band& band, const QString& name)
{
    for (Cell& cell : band.cells) {
        if (cell.name == name)
            return &cell;
    }
    return nullptr;
}

} // namespace

QSizeF ReportDefinition::pageSize() const
{
    return orientation == Orientation::Portrait ? QSizeF(210.0, 297.0) : QSizeF(297.0, 210.0);
}

// Search order is report header, page header, each group's header then footer, detail, report
// footer, page footer; the first match wins.
Cell* ReportDefinition::findCell(const QString& name)
{
    std::vector<Band*> bands;
    for (Band& band : reportHeader)
        bands.push_back(&band);
    if (pageHeader)
        bands.push_back(&*pageHeader);
    for (Group& group : groups) {
        bands.push_back(&group.header);
        bands.push_back(&group.footer);
    }
    bands.push_back(&detail);
    for (Band& band : reportFooter)
        bands.push_back(&band);
    if (pageFooter)
        bands.push_back(&*pageFooter);
    for (Band* band : bands) {
        if (Cell* cell = findIn(*band, name))
            return cell;
    }
    return nullptr;
}

} // namespace report
