#pragma once

#include "engine/ReportDefinition.h"

// Pieces shared by the printed reports.
namespace layouts::parts {

inline const QColor HeaderFill(0xF4, 0xF4, 0xF4);
inline const QColor GroupFill(0xE0, 0xE0, 0xE0);
inline const QColor SumFill(0xEF, 0xEF, 0xEF);
inline const QColor TotalFill(0xDC, 0xDC, 0xDC);

inline constexpr char KindText[] = "IF(naimen=0,'Готовая продукция','Заготовки')";
inline constexpr char ColourNote[] =
    "if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')";

inline constexpr report::TextStyle Regular{9.0, false};
inline constexpr report::TextStyle Bold{9.0, true};
inline constexpr report::TextStyle Small{8.0, false};
inline constexpr report::TextStyle SmallBold{8.0, true};
inline constexpr report::TextStyle TitleStyle{11.0, true};
inline constexpr report::TextStyle TotalStyle{10.0, true};

// A column of a period report: where its cells stand across the page.
struct Column {
    double left;
    double width;
};

report::Cell text(const QString& text, Column column, report::Align align, report::TextStyle style,
                  double top = 0.0, double height = 5.0);
report::Cell value(const QString& name, const QString& expression, Column column,
                   report::Align align, report::TextStyle style, const QString& format = {},
                   double top = 0.0, double height = 5.0);
// The detail lines of the detailed reports: smaller type on lower lines.
inline constexpr double SmallDetailHeight = 4.5;
report::Cell smallDetail(const char* name, const QString& expression, Column column,
                         report::Align align, const QString& format = {});
// A bold sum on the pale grey of the group footers.
report::Cell sum(const QString& name, const QString& expression, Column column,
                 const QString& format = {}, double top = 0.0);

// The title band on light grey: the title label, and column headings under it
// when there are any.
report::Band reportHeader(const QString& title, const std::vector<report::Cell>& headings);
report::Band spacer();
report::Band groupHeader(const QString& name, const QString& field, const QColor& fill);
// "Итого:" and the grand totals, framed, on grey.
report::Band reportFooter(std::vector<report::Cell> totals);
report::Band pageNumberFooter(double contentWidth);
// Puts `note` at the left of the page footer, beside the page number; nothing
// when the note is empty.
void addPageNote(report::ReportDefinition& definition, const QString& note);

} // namespace layouts::parts
