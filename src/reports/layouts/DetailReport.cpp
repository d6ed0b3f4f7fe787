/*
 * Builds the shared definition of the two detailed reports from one grouping choice. The choice
 * picks a column set, the group field, the fourth column's heading and the fourth detail cell.
 * Each group gets a header with the group value and a footer with its sums of rejects, mass,
 * quantity and sum. The report footer repeats those sums over all rows, and the page footer
 * carries the page number.
 */
#include "DetailReport.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

// Eight columns in print order, from left to right.
struct Columns {
    Column marka;
    Column vid;
    Column color;
    Column kind;
    Column brk;
    Column fourth;
    Column kolvo;
    Column summa;
};

// A requisition's product names need more room than the boxes.
constexpr Columns ProductColumns{{2.0, 22.0},   {24.0, 35.0},  {59.0, 10.0},  {69.0, 34.0},
                                 {103.0, 13.0}, {116.0, 24.0}, {140.0, 20.0}, {160.0, 28.0}};
// Both sets end at 188: 160+28 and 164+24. The fourth column widens to 40 here by narrowing
// colour, rejects, quantity and sum.
constexpr Columns RequisitionColumns{{2.0, 20.0}, {22.0, 35.0},  {57.0, 9.0},   {66.0, 33.0},
                                     {99.0, 9.0}, {108.0, 40.0}, {148.0, 16.0}, {164.0, 24.0}};

} // namespace

report::ReportDefinition detailReport(const QString& title, DetailGrouping grouping)
{
    const bool byProduct = grouping == DetailGrouping::Product;
    const Columns& c = byProduct ? ProductColumns : RequisitionColumns;
    // The same field drives both the group break and the value its header prints.
    const QString groupField = byProduct ? QStringLiteral("nom") : QStringLiteral("s_number");

    report::ReportDefinition d;
    d.reportHeader = {
        reportHeader(title,
                     {
                         text(QStringLiteral("Брак"), c.brk, Align::Right, Bold),
                         byProduct ? text(QStringLiteral("Коробки"), c.fourth, Align::Right, Bold)
                                   : text(QStringLiteral("Номенкл."), c.fourth, Align::Left, Bold),
                         text(QStringLiteral("Кол-во"), c.kolvo, Align::Right, Bold),
                         text(QStringLiteral("Сумма"), c.summa, Align::Right, Bold),
                     }),
        spacer()};

    report::Group group;
    group.expression = groupField;
    group.keepHeaderWithFooter = true;
    // The group header band shows the group field's value across the full width.
    group.header = groupHeader(QStringLiteral("header:") + groupField, groupField, GroupFill);
    group.footer.name = QStringLiteral("footer:") + groupField;
    // A 5.5 band holds the sum cells, which sum() places at 0.25 with height 5.0.
    group.footer.height = 5.5;
    group.footer.cells = {
        sum(QStringLiteral("groupBrk"), QStringLiteral("SUM(brk)"), c.brk),
        sum(QStringLiteral("groupMass"), QStringLiteral("SUM(mass)"), c.fourth,
            QStringLiteral("#0.00")),
        sum(QStringLiteral("groupKolvo"), QStringLiteral("SUM(kolvo)"), c.kolvo),
        sum(QStringLiteral("groupSumma"), QStringLiteral("SUM(summa)"), c.summa,
            QStringLiteral("#0.00")),
    };
    d.groups = {group};

    d.detail.name = QStringLiteral("detail");
    d.detail.height = SmallDetailHeight;
    // Cells without a format print default text, so whole quantities print as integers. The detail
    // sum shows three decimals, while the group and grand sums use two.
    d.detail.cells = {
        smallDetail("marka", QStringLiteral("marka"), c.marka, Align::Left),
        smallDetail("vid", QStringLiteral("vid"), c.vid, Align::Left),
        smallDetail("color", QStringLiteral("color"), c.color, Align::Center),
        smallDetail("kind", QString::fromUtf8(KindText), c.kind, Align::Left),
        smallDetail("brk", QStringLiteral("brk"), c.brk, Align::Right),
        byProduct ? smallDetail("mass", QStringLiteral("mass"), c.fourth, Align::Right)
                  : smallDetail("nom", QStringLiteral("nom"), c.fourth, Align::Left),
        smallDetail("kolvo", QStringLiteral("kolvo"), c.kolvo, Align::Right),
        smallDetail("summa", QStringLiteral("summa"), c.summa, Align::Right,
                    QStringLiteral("#0.000")),
    };

    // Every grand total is right aligned in the total style. reportFooter then places each one at
    // top 1.0 with height 6.0, keeping its column.
    const auto total = [](const char* name, const char* expression, Column column,
                          const QString& format = {}) {
        return value(QLatin1String(name), QLatin1String(expression), column, Align::Right,
                     TotalStyle, format);
    };
    // The totals have no own band name. reportFooter adds the "Итого:" label in front of them.
    d.reportFooter = {reportFooter({
        total("totalBrk", "SUM(brk)", c.brk),
        total("totalMass", "SUM(mass)", c.fourth),
        total("totalKolvo", "SUM(kolvo)", c.kolvo),
        total("totalSumma", "SUM(summa)", c.summa, QStringLiteral("#0.00")),
    })};
    // The page footer is built last from the definition's content width.
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
