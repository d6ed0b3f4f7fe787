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
    m_cells[{column, row}].text = text;
}

void Worksheet::setAsText(int column, int row)
{
    m_cells[{column, row}].asText = true;
}

void Worksheet::setBold(int column, int row, bool bold)
{
    m_cells[{column, row}].bold = bold;
}

void Worksheet::autoFit(int column)
{
    // The cells are ordered by column first, so one column's cells are adjacent.
    int widest = 0;
    for (auto it = m_cells.lower_bound({column, 0});
         it != m_cells.end() && it->first.first == column; ++it)
        widest = std::max(widest, static_cast<int>(it->second.text.size()));
    m_fittedColumns[column] = widest;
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
