#pragma once

#include <QString>
#include <utility>

// The folder the exported workbooks are saved in, and the names they get:
// "Книга1.xlsx", "Книга2.xlsx" … counted from 1 in each run, skipping the
// names of files already there so that no file is ever overwritten.
class ExportFolder {
public:
    explicit ExportFolder(QString path)
        : m_path(std::move(path))
    {
    }

    // "Выгрузки" in the user's documents, or in the home folder without one.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    // Creates the folder when missing; false when it cannot be created or written.
    [[nodiscard]] bool prepare() const;
    // The full name of the next workbook file; no file of that name exists yet.
    QString nextBookPath();

private:
    QString m_path;
    int m_nextNumber = 1;
};
