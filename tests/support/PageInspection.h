#pragma once

#include "engine/PageModel.h"

#include <QStringList>

// Reading a laid-out report the way a test asserts on it.
namespace page_inspection {

inline QStringList bandNames(const report::Page& page)
{
    QStringList names;
    for (const report::PlacedBand& band : page.bands)
        names << band.name;
    return names;
}

// The bands of every page, each page's list closed by "|".
inline QStringList bandNames(const report::PageModel& model)
{
    QStringList names;
    for (const report::Page& page : model.pages)
        names << bandNames(page) << QStringLiteral("|");
    return names;
}

// The texts of the named cell on one page, top to bottom.
inline QStringList cellTexts(const report::Page& page, const QString& cell)
{
    QStringList texts;
    for (const report::PageText& text : page.texts) {
        if (text.cell == cell)
            texts << text.text;
    }
    return texts;
}

inline QStringList cellTexts(const report::PageModel& model, const QString& cell)
{
    QStringList texts;
    for (const report::Page& page : model.pages)
        texts << cellTexts(page, cell);
    return texts;
}

// The same with the blanks a cell pads its text with taken off.
inline QStringList trimmedCellTexts(const report::PageModel& model, const QString& cell)
{
    QStringList texts;
    for (const QString& text : cellTexts(model, cell))
        texts << text.trimmed();
    return texts;
}

inline QStringList allTexts(const report::Page& page)
{
    QStringList texts;
    for (const report::PageText& text : page.texts)
        texts << text.text;
    return texts;
}

} // namespace page_inspection
