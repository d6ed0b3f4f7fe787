#include "layouts/WorkersReportLayout.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

constexpr Column Kind{4.0, 40.0};
constexpr Column Vid{44.0, 56.0};
constexpr Column Note{100.0, 30.0};
constexpr Column Kolvo{130.0, 25.0};
constexpr Column Summa{155.0, 33.0};

} // namespace

WorkersReportLayout::WorkersReportLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Отчет по рабочим"))
{
}

report::ReportDefinition WorkersReportLayout::definition() const
{
    report::ReportDefinition d;
    d.orientation = orientation();
    d.reportHeader = {reportHeader(title(), {}), spacer()};

    report::Group worker;
    worker.expression = QStringLiteral("fio");
    worker.header = groupHeader(QStringLiteral("header:fio"), QStringLiteral("fio"), GroupFill);
    worker.footer.name = QStringLiteral("footer:fio");
    worker.footer.height = 6.0;
    worker.footer.frame = report::Frame::below();
    worker.footer.cells = {sum(QStringLiteral("fioSumma"), QStringLiteral("SUM(summa)"), Summa,
                               QStringLiteral("#0.00"))};

    report::Group product;
    product.expression = QStringLiteral("nom");
    product.keepHeaderWithFooter = true;
    product.header = groupHeader(QStringLiteral("header:nom"), QStringLiteral("nom"), Qt::white);
    product.footer.name = QStringLiteral("footer:nom");
    product.footer.height = 5.5;
    product.footer.cells = {
        sum(QStringLiteral("nomKolvo"), QStringLiteral("SUM(kolvo)"), Kolvo),
        sum(QStringLiteral("nomSumma"), QStringLiteral("SUM(summa)"), Summa,
            QStringLiteral("#0.000")),
    };
    d.groups = {worker, product};

    d.detail.name = QStringLiteral("detail");
    d.detail.cells = {
        value(QStringLiteral("kind"), QString::fromUtf8(KindText), Kind, Align::Left, Regular),
        value(QStringLiteral("vid"), QStringLiteral("vid"), Vid, Align::Left, Regular),
        value(QStringLiteral("colorNote"), QString::fromUtf8(ColourNote), Note, Align::Left,
              Regular),
        value(QStringLiteral("kolvo"), QStringLiteral("kolvo"), Kolvo, Align::Right, Regular),
        value(QStringLiteral("summa"), QStringLiteral("summa"), Summa, Align::Right, Regular,
              QStringLiteral("#0.000")),
    };

    d.reportFooter = {
        reportFooter({value(QStringLiteral("totalSumma"), QStringLiteral("SUM(summa)"), Summa,
                            Align::Right, TotalStyle, QStringLiteral("#0.00"))})};
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
