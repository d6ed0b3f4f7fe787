/*
 * Stands in for the spreadsheet module in export tests. Each call is appended to calls by name,
 * and every non-empty cell text lands in cells, which tests read back by sheet-1 coordinates.
 */
#pragma once

#include "spreadsheet/Spreadsheet.h"

#include <QApplication>
#include <QCursor>
#include <QList>
#include <QMap>
#include <QString>

// Records what an export asks of the spreadsheet module, in order.
class FakeSpreadsheet : public Spreadsheet {
public:
    struct Cell {
        int sheet = 0;
        int column = 0;
        int row = 0;
        bool operator<(const Cell& other) const
        {
            // Cells are ordered by sheet, then row, then column, so iterating cells reads each
            // sheet row by row.
            return std::tie(sheet, row, column) < std::tie(other.sheet, other.row, other.column);
        }
    };

    int XlsOpen(const QString& fileName) override
    {
        calls << QStringLiteral("XlsOpen(%1)").arg(fileName);
        // Captures the override cursor at the moment of opening, so a test can check which cursor
        // the export showed while the file opened.
        const QCursor* cursor = QApplication::overrideCursor();
        cursorWhileOpening = cursor ? cursor->shape() : Qt::ArrowCursor;
        // Tests set openResult to choose what the export gets back from opening.
        return openResult;
    }
    int XlsSetVisible(bool visible) override
    {
        calls << QStringLiteral("XlsSetVisible(%1)").arg(visible ? "true" : "false");
        return 1;
    }
    int XlsWriteCell(int sheet, int column, int row, const QString& text) override
    {
        // As the module does: an empty text writes nothing.
        if (!text.isEmpty()) {
            calls << QStringLiteral("XlsWriteCell");
            cells.insert(Cell{sheet, column, row}, text);
        }
        return 1;
    }
    int XlsWriteCell(int sheet, int column, int row, const QString& text, bool, bool, bool) override
    {
        // The three flags are ignored, so formatted and plain writes are recorded the same way.
        return XlsWriteCell(sheet, column, row, text);
    }

    QString cell(int column, int row) const { return cells.value(Cell{1, column, row}); }
    // The texts of one row, columns 1 to 4.
    QStringList row(int row) const
    {
        return {cell(1, row), cell(2, row), cell(3, row), cell(4, row)};
    }

    int openResult = 1;
    QStringList calls;
    QMap<Cell, QString> cells;
    Qt::CursorShape cursorWhileOpening = Qt::ArrowCursor;
};
