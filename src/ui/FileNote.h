#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// A note beside the work that says where a file was written. It stops
// nothing and takes no focus; its button opens the folder that holds the file.
// It belongs to the window it was shown over, since a modal window blocks all
// windows but its own; when that window closes, the note moves to the window
// the operator works in next, so that it still answers.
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
    void followActiveWindow();

    FolderOpener m_opener;
    QString m_filePath;
};
