/*
 * Builds the change-log definition: a title with column headings, then one group per entry whose
 * header prints the entry's time, login, account, object and action. Each row prints its changed
 * value as a detail line. A thin empty footer closes each entry, and the report footer counts the
 * entries. The page footer carries the page number.
 */
#include "layouts/ChangeLogLayout.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

constexpr Column Time{2.0, 26.0};
constexpr Column Login{28.0, 28.0};
constexpr Column Account{56.0, 26.0};
constexpr Column Object{82.0, 48.0};
constexpr Column Action{130.0, 58.0};
// Change starts at 10, indented under the entry's fields, and runs to 188, the same right edge as
// Action at 130+58.
constexpr Column Change{10.0, 178.0};
// Entries starts at 130, directly right of the "записей:" label at 100..128.
constexpr Column Entries{130.0, 30.0};

} // namespace

// "QRLabel1" matches the name that reportHeader gives the title cell.
ChangeLogLayout::ChangeLogLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel1", report::Orientation::Portrait,
                    report::PreviewZoom::PageWidth},
                   QStringLiteral("Журнал изменений"))
{
}

report::ReportDefinition ChangeLogLayout::definition() const
{
    report::ReportDefinition d;
    d.orientation = orientation();
    d.reportHeader = {
        reportHeader(title(),
                     {
                         text(QStringLiteral("Время"), Time, Align::Left, SmallBold),
                         text(QStringLiteral("Оператор"), Login, Align::Left, SmallBold),
                         text(QStringLiteral("Учётная запись"), Account, Align::Left, SmallBold),
                         text(QStringLiteral("Объект"), Object, Align::Left, SmallBold),
                         text(QStringLiteral("Действие"), Action, Align::Left, SmallBold),
                     }),
        spacer()};

    report::Group entry;
    // The group breaks when the entry field changes, so every change line of one entry falls under
    // one header.
    entry.expression = QStringLiteral("entry");
    entry.keepHeaderWithFooter = false;
    entry.header.name = QStringLiteral("header:entry");
    entry.header.height = 5.0;
    entry.header.fill = GroupFill;
    // Cells sit at 0.25 with height 4.5, which keeps them inside the 5.0 header band.
    entry.header.cells = {
        value(QStringLiteral("at_text"), QStringLiteral("at_text"), Time, Align::Left, SmallBold,
              {}, 0.25, 4.5),
        value(QStringLiteral("login"), QStringLiteral("login"), Login, Align::Left, SmallBold, {},
              0.25, 4.5),
        value(QStringLiteral("account"), QStringLiteral("account"), Account, Align::Left, SmallBold,
              {}, 0.25, 4.5),
        value(QStringLiteral("object_text"), QStringLiteral("object_text"), Object, Align::Left,
              SmallBold, {}, 0.25, 4.5),
        value(QStringLiteral("action_text"), QStringLiteral("action_text"), Action, Align::Left,
              SmallBold, {}, 0.25, 4.5),
    };
    entry.footer.name = QStringLiteral("footer:entry");
    // An empty 1.0 footer leaves a small gap after each entry's lines.
    entry.footer.height = 1.0;
    d.groups = {entry};

    d.detail.name = QStringLiteral("detail");
    d.detail.height = SmallDetailHeight;
    d.detail.cells = {smallDetail("change", QStringLiteral("change"), Change, Align::Left)};

    d.reportFooter = {reportFooter({
        text(QStringLiteral("записей:"), {100.0, 28.0}, Align::Right, TotalStyle),
        value(QStringLiteral("totalEntries"), QStringLiteral("SUM(first_line)"), Entries,
              Align::Left, TotalStyle, QStringLiteral("#0")),
    })};
    // The page footer depends on the content width, so it is built last, once the definition
    // exists.
    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
