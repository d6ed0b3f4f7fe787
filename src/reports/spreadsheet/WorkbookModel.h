#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// What one cell holds.
struct SheetCell {
    QString text;
    bool asText = false; // the text number format: the value stays text
    bool bold = false;

    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// The cells of one worksheet by (column, row), counted from 1, and the
// widths of its auto-fitted columns.
class Worksheet {
public:
    // The largest sheet a spreadsheet holds, and the longest text of a cell.
    static constexpr int maxColumn = 16384;
    static constexpr int maxRow = 1048576;
    static constexpr int maxTextLength = 32767;

    // Whether the cell exists and can hold the text.
    [[nodiscard]] static bool accepts(int column, int row, const QString& text);

    // Null for a cell never written.
    [[nodiscard]] const SheetCell* cell(int column, int row) const;
    const std::map<std::pair<int, int>, SheetCell>& cells() const { return m_cells; }
    // Auto-fitted column → the length in characters of its widest value.
    const std::map<int, int>& fittedColumns() const { return m_fittedColumns; }
    [[nodiscard]] std::optional<int> fittedWidth(int column) const;

    void setText(int column, int row, const QString& text);
    // One cell write of an export in a single look-up: the value, the text
    // format when asked (never cleared), and the bold flag when given.
    void write(int column, int row, const QString& text, bool asText, std::optional<bool> bold);
    void setAsText(int column, int row);
    void setBold(int column, int row, bool bold);
    // Fits the column to the values it holds now, as a spreadsheet's AutoFit does.
    void autoFit(int column);

private:
    void textChanged(int column, qsizetype oldLength, qsizetype newLength);

    std::map<std::pair<int, int>, SheetCell> m_cells;
    std::map<int, int> m_fittedColumns;
    // The longest text of each column as far as it is known: an auto-fit after
    // every cell of an export must not read the whole column again each time.
    std::map<int, int> m_widest;
};

// A workbook: a new one has exactly one sheet.
struct Workbook {
    QString fileName; // empty for a workbook added without a file
    std::vector<Worksheet> sheets = std::vector<Worksheet>(1);
    int changes = 0; // counts the cell writes, so a saved copy can tell it is behind
};

// The workbooks of one spreadsheet application in the order they were
// opened; the last one opened is the active one until the user closes it.
class WorkbookModel {
public:
    // Adds a workbook, which becomes the active one; returns its index.
    int add(const QString& fileName);
    // The user closed the workbook: it stays listed, but nothing can be
    // written to it and, when it was the active one, no workbook is active.
    void close(int index);

    const std::vector<Workbook>& workbooks() const { return m_workbooks; }
    [[nodiscard]] std::optional<int> activeIndex() const { return m_active; }
    [[nodiscard]] Workbook* active();
    [[nodiscard]] const Workbook* active() const;

private:
    std::vector<Workbook> m_workbooks;
    std::optional<int> m_active;
};
