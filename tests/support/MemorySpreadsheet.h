#pragma once

#include "spreadsheet/ModelSpreadsheet.h"

#include <functional>

// A spreadsheet application held in memory, for the tests of the exports:
// every workbook, sheet and cell can be read back, and each failure of the
// application can be switched on.
class MemorySpreadsheet : public ModelSpreadsheet {
public:
    explicit MemorySpreadsheet(MessageService& messages)
        : ModelSpreadsheet(messages)
    {
    }

    // No running application and none can be started.
    void setApplicationAvailable(bool available) { m_applicationAvailable = available; }
    // The application refuses to add a workbook or to open the named file.
    void setWorkbooksAddable(bool addable) { m_workbooksAddable = addable; }
    // Every following cell write fails inside the application.
    void setCellWritesFail(bool fail) { m_cellWritesFail = fail; }
    // The user closes the active workbook; nothing is active afterwards.
    void closeActiveWorkbook();

    // The active workbook's sheet; null when there is none.
    [[nodiscard]] const Worksheet* activeSheet(int sheet = 1) const;

    // Called when the application is shown, that is, at the end of an export.
    std::function<void()> onShown;

protected:
    bool reachApplication() override { return m_applicationAvailable; }
    bool canAddWorkbook(const QString&) override { return m_workbooksAddable; }
    bool canWriteCell() override { return !m_cellWritesFail; }
    void visibilityChanged(bool visible) override
    {
        if (visible && onShown)
            onShown();
    }

private:
    bool m_applicationAvailable = true;
    bool m_workbooksAddable = true;
    bool m_cellWritesFail = false;
};
