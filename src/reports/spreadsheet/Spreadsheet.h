#pragma once

#include <QString>

// Fills spreadsheets cell by cell for the exports. Every operation returns 1
// on success and -1 on failure; failures have already been shown to the user.
// Coordinates count from 1.
class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;

    // An empty name adds a new workbook, which becomes the active one.
    virtual int XlsOpen(const QString& fileName) = 0;
    // Does nothing before a workbook was opened; always 1.
    virtual int XlsSetVisible(bool visible) = 0;
    // An empty text writes nothing and returns 1.
    virtual int XlsWriteCell(int sheet, int column, int row, const QString& text) = 0;
    virtual int XlsWriteCell(int sheet, int column, int row, const QString& text, bool asText,
                             bool autoFit, bool bold) = 0;
};
