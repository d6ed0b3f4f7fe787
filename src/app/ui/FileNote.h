#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// A note beside the work that says where a file was written. It stops
// nothing and takes no focus; its button opens the folder that holds the file.
class FileNote : public QDialog {
    Q_OBJECT
public:
    // Shows a folder to the user; false when nothing could show it.
    using FolderOpener = std::function<bool(const QString& folder)>;

    explicit FileNote(FolderOpener opener, QWidget* parent = nullptr);

    [[nodiscard]] static bool openWithDesktop(const QString& folder);

    // Shows the text and remembers the file whose folder the button opens.
    void showFile(const QString& text, const QString& filePath);
    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    QLabel* NoteText;
    QPushButton* OpenFolder;
    QPushButton* CloseNote;

private:
    void openFolder();

    FolderOpener m_opener;
    QString m_filePath;
};
