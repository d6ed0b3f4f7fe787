#pragma once

#include "ExportFolder.h"
#include "ModelSpreadsheet.h"

#include <functional>
#include <map>

// The spreadsheet module of a desktop without a spreadsheet application to
// drive: the workbooks are filled in memory, and showing the application
// saves the active workbook as an .xlsx file in the export folder, opens it
// with the desktop's default program for that kind of file and notes where
// the file is.
class XlsxSpreadsheet : public ModelSpreadsheet {
public:
    // Opens a saved file for the user; false when no program could open it.
    using FileOpener = std::function<bool(const QString& path)>;

    explicit XlsxSpreadsheet(MessageService& messages,
                             const QString& folder = ExportFolder::defaultPath(),
                             FileOpener opener = openWithDesktop);

    [[nodiscard]] static bool openWithDesktop(const QString& path);

    const QString& folder() const { return m_folder.path(); }

protected:
    // The export folder stands for the application: without a folder to
    // save in, no workbook can reach the user.
    bool reachApplication() override { return m_folder.prepare(); }
    bool canAddWorkbook(const QString& fileName) override;
    void visibilityChanged(bool visible) override;

private:
    // Where a workbook was saved and how far its saved copy goes.
    struct Saved {
        QString path;
        int changes = -1;
    };

    [[nodiscard]] QString targetPath(const Workbook& book);

    ExportFolder m_folder;
    FileOpener m_opener;
    std::map<int, Saved> m_saved; // by workbook index
};
