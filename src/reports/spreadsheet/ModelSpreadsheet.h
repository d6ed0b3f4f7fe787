#pragma once

#include "Spreadsheet.h"
#include "WorkbookModel.h"

#include <optional>

class MessageService;

// The rules every spreadsheet module follows, over workbooks kept in memory:
// reaching the application, adding the workbook, checking the sheet and the
// cell, and the messages of each failure. Subclasses say what can fail and
// what showing the application means.
class ModelSpreadsheet : public Spreadsheet {
public:
    int XlsOpen(const QString& fileName) override;
    int XlsSetVisible(bool visible) override;
    int XlsWriteCell(int sheet, int column, int row, const QString& text) override;
    int XlsWriteCell(int sheet, int column, int row, const QString& text, bool asText, bool autoFit,
                     bool bold) override;

    const WorkbookModel& model() const { return m_model; }
    // An application was reached once; until then showing it does nothing.
    bool hasApplication() const { return m_hasApplication; }
    bool isVisible() const { return m_visible; }

protected:
    explicit ModelSpreadsheet(MessageService& messages)
        : m_messages(messages)
    {
    }

    // Attaches to or starts the application; false when neither works.
    [[nodiscard]] virtual bool reachApplication() = 0;
    // Whether a workbook can be added (empty name) or the named file opened.
    [[nodiscard]] virtual bool canAddWorkbook(const QString& fileName) = 0;
    // Whether the application takes a cell value now.
    [[nodiscard]] virtual bool canWriteCell() { return true; }
    // Called with the application reached, after the flag was set.
    virtual void visibilityChanged(bool visible) = 0;

    WorkbookModel& editModel() { return m_model; }
    MessageService& messages() { return m_messages; }

private:
    struct CellFormat {
        bool asText = false;
        bool autoFit = false;
        bool bold = false;
    };

    int writeCell(int sheet, int column, int row, const QString& text,
                  const std::optional<CellFormat>& format);

    MessageService& m_messages;
    WorkbookModel m_model;
    bool m_hasApplication = false;
    bool m_visible = false;
};
