/*
 * Shows a note that blocks nothing and says where a file was written. showFile sets the text and
 * path. The button passes the file's folder to the injected opener and adds a line when that
 * fails. A watch on the focus window moves the note under the newly active window once its own
 * parent is hidden.
 */
#include "FileNote.h"

#include "NamedButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

FileNote::FileNote(FolderOpener opener, QWidget* parent)
    : QDialog(parent)
    , m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("FileNote"));
    setWindowTitle(QStringLiteral("Выгрузка"));
    setModal(false);
    // The operator goes on typing where he was while the note is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);

    NoteText = new QLabel(this);
    NoteText->setObjectName(QStringLiteral("NoteText"));
    NoteText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    OpenFolder = namedButton(this, "OpenFolder", QStringLiteral("Открыть папку"));
    CloseNote = namedButton(this, "CloseNote", QStringLiteral("Закрыть"));
    connect(OpenFolder, &QPushButton::clicked, this, &FileNote::openFolder);
    connect(CloseNote, &QPushButton::clicked, this, &QDialog::close);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FileNote::followActiveWindow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpenFolder);
    buttons->addWidget(CloseNote);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NoteText);
    layout->addLayout(buttons);
}

bool FileNote::openWithDesktop(const QString& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void FileNote::showFile(const QString& text, const QString& filePath)
{
    m_filePath = filePath;
    NoteText->setText(text);
    adjustSize();
    show();
    raise();
}

void FileNote::followActiveWindow()
{
    // Moves only while shown and when the parent is missing or hidden. It never attaches to itself
    // or to no window.
    if (!isVisible() || (parentWidget() && parentWidget()->isVisible()))
        return;
    QWidget* owner = QApplication::activeWindow();
    if (!owner || owner == this)
        return;
    // Keeping the current window flags leaves the note a separate window. setParent hides a
    // widget, so it must be shown again.
    setParent(owner, windowFlags());
    show();
}

void FileNote::openFolder()
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // On failure, the note keeps its text, adds a line naming the folder and resizes to fit.
    if (!m_opener(folder)) {
        NoteText->setText(
            NoteText->text() +
            QStringLiteral("\nПапку %1 открыть не удалось.").arg(QDir::toNativeSeparators(folder)));
        adjustSize();
    }
}
