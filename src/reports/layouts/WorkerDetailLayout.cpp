/*
 * Lays out the portrait worker detail report. Column headings sit under the title, and there is
 * one group per worker whose footer shows the rejects, quantity, sum and prize, plus the total
 * earned on a second line. Each small detail line shows one mark, operation, colour and kind.
 * Grand totals of rejects, quantity and sum end the report. Headings, details and sums all use the
 * same fixed columns, so they line up.
 */
#include "layouts/WorkerDetailLayout.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

// The columns abut: each left edge is the previous left plus its width. For example, Vid starts at
// 2 + 24 = 26, and the run ends with Prize at 166 + 22 = 188.
constexpr Column Marka{2.0, 24.0};
constexpr Column Vid{26.0, 36.0};
constexpr Column Color{62.0, 11.0};
constexpr Column Kind{73.0, 35.0};
constexpr Column Brk{108.0, 14.0};
constexpr Column Kolvo{122.0, 21.0};
constexpr Column Summa{143.0, 23.0};
constexpr Column Prize{166.0, 22.0};
constexpr Column Earned{143.0, 45.0}; // under the sum and the prize

} // namespace

WorkerDetailLayout::WorkerDetailLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Детальный отчет по рабочим"))
{
}

report::ReportDefinition WorkerDetailLayout::definition() const
{
    report::ReportDefinition d;
    d.orientation = orientation();
    d.reportHeader = {
        reportHeader(title(),
                     {
                         text(QStringLiteral("Брак"), Brk, Align::Right, SmallBold),
                         text(QStringLiteral("Количество"), Kolvo, Align::Right, SmallBold),
                         text(QStringLiteral("Сумма"), Summa, Align::Right, SmallBold),
                         text(QStringLiteral("Премия"), Prize, Align::Right, SmallBold),
                     }),
        spacer()};

    report::Group worker;
    worker.expression = QStringLiteral("fio");
    worker.keepHeaderWithFooter = true;
    worker.header = groupHeader(QStringLiteral("header:fio"), QStringLiteral("fio"), GroupFill);
    worker.footer.name = QStringLiteral("footer:fio");
    // The footer has room for two lines: the sums first, then the earned line, which the label
    // places at 6 from the top.
    worker.footer.height = 11.5;
    // The label spans 108 to 142, under the rejects and quantity columns, and ends just before
    // Earned starts at 143.
    report::Cell earnedLabel =
        text(QStringLiteral("Итог:"), {108.0, 34.0}, Align::Right, Bold, 6.0, 5.0);
    worker.footer.cells = {
        sum(QStringLiteral("fioBrk"), QStringLiteral("SUM(brk)"), Brk),
        sum(QStringLiteral("fioKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo),
        sum(QStringLiteral("fioSumma"), QStringLiteral("SUM(summa)"), Summa,
            QStringLiteral("#0.00")),
        sum(QStringLiteral("fioPrize"), QStringLiteral("SUM(s_prize)"), Prize,
            QStringLiteral("#0.00")),
        earnedLabel,
        sum(QStringLiteral("fioEarned"), QStringLiteral("SUM(summa)+SUM(s_prize)"), Earned,
            QStringLiteral("#0.00"), 5.75),
    };
    d.groups = {worker};

    d.detail.name = QStringLiteral("detail");
    d.detail.height = SmallDetailHeight;
    d.detail.cells = {
        smallDetail("marka", QStringLiteral("marka"), Marka, Align::Left),
        smallDetail("vid", QStringLiteral("vid"), Vid, Align::Left),
        smallDetail("color", QStringLiteral("color"), Color, Align::Center),
        smallDetail("kind", QString::fromUtf8(KindText), Kind, Align::Left),
        smallDetail("brk", QStringLiteral("brk"), Brk, Align::Right),
        smallDetail("kolvo", QStringLiteral("kolvo"), Kolvo, Align::Right),
        smallDetail("summa", QStringLiteral("summa"), Summa, Align::Right, QStringLiteral("#0.00")),
        smallDetail("s_prize", QStringLiteral("s_prize"), Prize, Align::Right,
                    QStringLiteral("#0.00")),
    };

    // The grand totals hold only rejects, quantity and sum, with no prize or earned cells.
    d.reportFooter = {reportFooter({
        value(QStringLiteral("totalBrk"), QStringLiteral("SUM(brk)"), Brk, Align::Right,
              TotalStyle),
        value(QStringLiteral("totalKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo, Align::Right,
              TotalStyle),
        value(QStringLiteral("totalSumma"), QStringLiteral("SUM(summa)"), Summa, Align::Right,
              TotalStyle, QStringLiteral("#0.00")),
    })};
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
