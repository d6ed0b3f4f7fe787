/*
 * Lays out the landscape month timesheet. The page header holds the title label and the day
 * numbers 1 to 31, and each detail line holds a person's name, the sd1 to sd31 columns of the
 * timesheet statement, and their sum. Every column sits on one fixed grid after the name column,
 * and the same dotted rules run through both the heading and the lines, so the two stay aligned.
 */
#include "layouts/TimesheetLayout.h"

#include "LayoutParts.h"

namespace layouts {

using namespace parts;
using report::Align;

namespace {

constexpr double NameWidth = 56.0;
constexpr double DayWidth = 6.8;
// The total column starts after all 31 day columns, at 56 + 31 × 6.8 = 266.8. That leaves 277 −
// 266.8 = 10.2 for its width.
constexpr double TotalLeft = NameWidth + 31 * DayWidth;
constexpr double TotalWidth = 277.0 - TotalLeft;
constexpr double HeadingHeight = 6.0;
constexpr double LineHeight = 5.0;

constexpr report::TextStyle Hours{8.0, false};
constexpr report::TextStyle HoursBold{8.0, true};

Column day(int number)
{
    // Day 1 starts right after the name column, at 56. Day 3 starts at 56 + 2 × 6.8 = 69.6.
    return {NameWidth + (number - 1) * DayWidth, DayWidth};
}

// Dotted lines on both sides of the odd days, so that boxed and open days alternate.
std::vector<report::VerticalRule> oddDayRules()
{
    std::vector<report::VerticalRule> rules;
    // The odd days 1, 3 … 31 are 16 days and give 32 rules. Each even day takes its edges from its
    // neighbours' rules.
    for (int number = 1; number <= 31; number += 2) {
        const Column column = day(number);
        rules.push_back({column.left});
        rules.push_back({column.left + column.width});
    }
    return rules;
}

QString totalExpression()
{
    QStringList days;
    for (int number = 1; number <= 31; ++number)
        days << QStringLiteral("sd%1").arg(number);
    // Yields "sd1+sd2+…+sd31", which is evaluated for each line's total cell.
    return days.join(QLatin1Char('+'));
}

} // namespace

TimesheetLayout::TimesheetLayout()
    : ReportLayout({FormName, QueryName, QuerySql, "QRLabel33", report::Orientation::Landscape,
                    report::PreviewZoom::WholePage},
                   QStringLiteral("Данные за:"))
{
}

report::ReportDefinition TimesheetLayout::definition() const
{
    report::ReportDefinition d;
    d.orientation = orientation();

    report::Band heading;
    heading.name = QStringLiteral("pageHeader");
    heading.height = HeadingHeight;
    heading.frame = report::Frame::aboveAndBelow();
    heading.rules = oddDayRules();
    report::Cell label =
        text(title(), {1.0, NameWidth - 1.0}, Align::Left, HoursBold, 0.0, HeadingHeight);
    // Carries the identity's title label name, so the cell matches titleLabelName().
    label.name = QStringLiteral("QRLabel33");
    heading.cells.push_back(label);
    for (int number = 1; number <= 31; ++number)
        heading.cells.push_back(text(QString::number(number), day(number), Align::Center, HoursBold,
                                     0.0, HeadingHeight));
    heading.cells.push_back(text(QStringLiteral("Итого"), {TotalLeft, TotalWidth}, Align::Center,
                                 HoursBold, 0.0, HeadingHeight));
    d.pageHeader = heading;

    d.detail.name = QStringLiteral("detail");
    d.detail.height = LineHeight;
    d.detail.frame = report::Frame::aboveAndBelow();
    d.detail.rules = oddDayRules();
    d.detail.cells.push_back(value(QStringLiteral("fio"), QStringLiteral("fio"),
                                   {1.0, NameWidth - 1.0}, Align::Left, Hours));
    for (int number = 1; number <= 31; ++number) {
        const QString field = QStringLiteral("sd%1").arg(number);
        d.detail.cells.push_back(value(field, field, day(number), Align::Center, Hours));
    }
    d.detail.cells.push_back(value(QStringLiteral("total"), totalExpression(),
                                   {TotalLeft, TotalWidth}, Align::Center, HoursBold));

    d.pageFooter = pageNumberFooter(d.contentWidth());
    return d;
}

} // namespace layouts
