/*
 * Builds the portrait workers report on the shared summary bands, supplying only its own columns
 * and sums. It then adds a worker group outside the product group, so each worker's products are
 * listed and summed under that worker.
 */
#include "layouts/WorkersReportLayout.h"

#include "SummaryReport.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

// The quantity and sum columns follow the colour note, which ends at 100 + 30 = 130. They run from
// 130 to 155 and from 155 to 188.
constexpr Column Kolvo{130.0, 25.0};
constexpr Column Summa{155.0, 33.0};

// The worker around the products: the worker's sum under them, ruled off.
report::Group workerGroup()
{
    report::Group worker;
    worker.expression = QStringLiteral("fio");
    worker.header = groupHeader(QStringLiteral("header:fio"), QStringLiteral("fio"), GroupFill);
    worker.footer.name = QStringLiteral("footer:fio");
    worker.footer.height = 6.0;
    worker.footer.frame = report::Frame::below();
    worker.footer.cells = {sum(QStringLiteral("fioSumma"), QStringLiteral("SUM(summa)"), Summa,
                               QStringLiteral("#0.00"))};
    return worker;
}

} // namespace

WorkersReportLayout::WorkersReportLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Отчет по рабочим"))
{
}

report::ReportDefinition WorkersReportLayout::definition() const
{
    SummaryColumns columns;
    columns.vid = {44.0, 56.0};
    columns.note = {100.0, 30.0};
    columns.productFill = Qt::white;
    // Line and product sums show three decimals, while the grand total shows two.
    columns.quantities = {
        value(QStringLiteral("kolvo"), QStringLiteral("kolvo"), Kolvo, Align::Right, Regular),
        value(QStringLiteral("summa"), QStringLiteral("summa"), Summa, Align::Right, Regular,
              QStringLiteral("#0.000")),
    };
    columns.productSums = {
        sum(QStringLiteral("nomKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo),
        sum(QStringLiteral("nomSumma"), QStringLiteral("SUM(summa)"), Summa,
            QStringLiteral("#0.000")),
    };
    columns.totals = {value(QStringLiteral("totalSumma"), QStringLiteral("SUM(summa)"), Summa,
                            Align::Right, TotalStyle, QStringLiteral("#0.00"))};

    report::ReportDefinition d = summaryReport(title(), columns);
    d.orientation = orientation();
    // Inserting at the front makes the worker the outer group, which matches the statement's order
    // of fio and then nom.
    d.groups.insert(d.groups.begin(), workerGroup());
    return d;
}

} // namespace layouts
