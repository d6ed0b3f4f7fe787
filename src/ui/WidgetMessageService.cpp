/*
 * Shows modal message boxes parented to the active window. It also keeps a single FileNote, which
 * is rebuilt whenever the active window has changed since it was made.
 */
#include "WidgetMessageService.h"

#include <QApplication>
#include <QMessageBox>

WidgetMessageService::WidgetMessageService(FileNote::FolderOpener opener)
    : m_opener(std::move(opener))
{
}

WidgetMessageService::~WidgetMessageService()
{
    // m_note is a QPointer, so if the note's window has already deleted it, the pointer reads null
    // and this delete does nothing.
    delete m_note;
}

void WidgetMessageService::showError(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void WidgetMessageService::showNote(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool WidgetMessageService::askDelete(const QString& text)
{
    return askQuestion(text, QStringLiteral("Удаление"));
}

bool WidgetMessageService::askQuestion(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // No is the default button, so pressing Enter alone never confirms.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetMessageService::noteFile(const QString& text, const QString& filePath)
{
    // A modal window blocks every window but its own children: the note
    // belongs to the window the operator works in, so that its button answers.
    QWidget* owner = QApplication::activeWindow();
    // A note under another window is deleted, which turns the QPointer null, and a new one is then
    // made under the current window.
    if (m_note && m_note->parentWidget() != owner)
        delete m_note;
    if (!m_note)
        m_note = new FileNote(m_opener, owner);
    m_note->showFile(text, filePath);
}
