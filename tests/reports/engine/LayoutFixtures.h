#pragma once

#include "engine/MemoryRowSource.h"
#include "engine/ReportLayouter.h"
#include "layouts/ProductDetailLayout.h"
#include "layouts/ProductsReportLayout.h"
#include "layouts/RequisitionDetailLayout.h"
#include "layouts/TimesheetLayout.h"
#include "layouts/WorkerDetailLayout.h"
#include "layouts/WorkersReportLayout.h"

#include <QRegularExpression>
#include <memory>

// The layouts by form name, and rows shaped like their statements' results.
namespace layout_fixtures {

inline std::unique_ptr<layouts::ReportLayout> layoutNamed(const QString& formName)
{
    std::vector<std::unique_ptr<layouts::ReportLayout>> all;
    all.push_back(std::make_unique<layouts::TimesheetLayout>());
    all.push_back(std::make_unique<layouts::WorkersReportLayout>());
    all.push_back(std::make_unique<layouts::ProductsReportLayout>());
    all.push_back(std::make_unique<layouts::WorkerDetailLayout>());
    all.push_back(std::make_unique<layouts::ProductDetailLayout>());
    all.push_back(std::make_unique<layouts::RequisitionDetailLayout>());
    for (auto& layout : all) {
        if (layout->formName() == formName)
            return std::move(layout);
    }
    return nullptr;
}

// The result columns of a statement, read from its select list, so that a
// band naming a column the statement does not return is caught.
inline QStringList resultColumns(const QString& sql)
{
    const qsizetype start = sql.indexOf(QLatin1String("select ")) + 7;
    const qsizetype end = sql.indexOf(QLatin1String(" from "));
    const QString list = sql.mid(start, end - start);
    QStringList items;
    int depth = 0;
    QString item;
    for (const QChar c : list) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    items << item.trimmed();

    static const QRegularExpression lastWord(QStringLiteral("([A-Za-z_][A-Za-z_0-9]*)$"));
    QStringList columns;
    for (const QString& i : items)
        columns << lastWord.match(i).captured(1);
    return columns;
}

// `note` goes to the foot of every page, as a standby's reading note does.
inline report::LayoutResult layOut(const layouts::ReportLayout& layout, QList<QVariantList> rows,
                                   const QString& note = {})
{
    report::MemoryRowSource source(resultColumns(layout.querySql()), std::move(rows));
    report::LayoutOptions options;
    options.decimalSeparator = QLatin1Char(',');
    return report::ReportLayouter::layout(layout.definitionNoting(note), source, options);
}

} // namespace layout_fixtures
