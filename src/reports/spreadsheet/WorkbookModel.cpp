/*
 * Keeps worksheets as sparse maps of cells keyed by (column, row), and workbooks as a list with an
 * optional active index. Every text write goes through textChanged, which keeps a cache of the
 * longest text only for columns already auto-fitted. Because of that cache, an autoFit after each
 * cell of an export reads a column again only when its widest value may have shrunk. autoFit
 * stores a snapshot width that later writes leave unchanged until the next autoFit of that column.
 */
#include "WorkbookModel.h"

#include <algorithm>

bool Worksheet::accepts(int column, int row, const QString& text)
{
    return column >= 1 && column <= maxColumn && row >= 1 && row <= maxRow &&
           text.size() <= maxTextLength;
}

const SheetCell* Worksheet::cell(int column, int row) const
{
    const auto found = m_cells.find({column, row});
    return found == m_cells.end() ? nullptr : &found->second;
}

std::optional<int> Worksheet::fittedWidth(int column) const
{
    const auto found = m_fittedColumns.find(column);
    if (found == m_fittedColumns.end())
        return std::nullopt;
    return found->second;
}

void Worksheet::setText(int column, int row, const QString& text)
{
    // operator[] creates an empty cell on its first write, so the old length passed on is 0 for a
    // new cell.
    SheetCell& cell = m_cells[{column, row}];
    textChanged(column, cell.text.size(), text.size());
    cell.text = text;
}

void Worksheet::write(int column, int row, const QString& text, bool asText,
                      std::optional<bool> bold)
{
    SheetCell& cell = m_cells[{column, row}];
    textChanged(column, cell.text.size(), text.size());
    cell.text = text;
    if (asText)
        cell.asText = true;
    if (bold)
        cell.bold = *bold;
}

void Worksheet::textChanged(int column, qsizetype oldLength, qsizetype newLength)
{
    const auto known = m_widest.find(column);
    // A column that was never auto-fitted keeps no cache, and its next autoFit reads all of its
    // cells.
    if (known == m_widest.end())
        return;
    // Example: cached widest 10. A cell going from 3 to 12 characters makes it 12. A cell going
    // from 10 to 4 drops the entry, since another cell may or may not still hold 10.
    if (newLength >= known->second)
        known->second = static_cast<int>(newLength);
    else if (oldLength == known->second)
        m_widest.erase(known); // the widest text may have shrunk: read the column again
}

void Worksheet::setAsText(int column, int row)
{
    // setAsText and setBold leave the text alone, so the width cache needs no update here.
    m_cells[{column, row}].asText = true;
}

void Worksheet::setBold(int column, int row, bool bold)
{
    m_cells[{column, row}].bold = bold;
}

void Worksheet::autoFit(int column)
{
    auto known = m_widest.find(column);
    if (known == m_widest.end()) {
        // The cells are ordered by column first, so one column's cells are adjacent.
        int widest = 0;
        // Rows count from 1, so the key (column, 0) sorts before every cell of the column.
        for (auto it = m_cells.lower_bound({column, 0});
             it != m_cells.end() && it->first.first == column; ++it)
            widest = std::max(widest, static_cast<int>(it->second.text.size()));
        known = m_widest.emplace(column, widest).first;
    }
    m_fittedColumns[column] = known->second;
}

int WorkbookModel::add(const QString& fileName)
{
    Workbook book;
    book.fileName = fileName;
    m_workbooks.push_back(std::move(book));
    m_active = static_cast<int>(m_workbooks.size()) - 1;
    return *m_active;
}

void WorkbookModel::close(int index)
{
    // Closing any other workbook leaves the active index as it was.
    if (m_active == index)
        m_active.reset();
}

Workbook* WorkbookModel::active()
{
    return m_active ? &m_workbooks[*m_active] : nullptr;
}

const Workbook* WorkbookModel::active() const
{
    return m_active ? &m_workbooks[*m_active] : nullptr;
}
