#pragma once

#include "FileNote.h"
#include "core/MessageService.h"

#include <QPointer>

// Message boxes over the active window, and one note about written files.
class WidgetMessageService : public MessageService {
public:
    explicit WidgetMessageService(FileNote::FolderOpener opener = FileNote::openWithDesktop);
    ~WidgetMessageService() override;
    WidgetMessageService(const WidgetMessageService&) = delete;
    WidgetMessageService& operator=(const WidgetMessageService&) = delete;

    void showError(const QString& text, const QString& title) override;
    void showNote(const QString& text, const QString& title) override;
    bool askDelete(const QString& text) override;
    bool askQuestion(const QString& text, const QString& title) override;
    void noteFile(const QString& text, const QString& filePath) override;

    // The note last shown; null before the first or after its window went.
    [[nodiscard]] FileNote* note() const { return m_note; }

private:
    FileNote::FolderOpener m_opener;
    QPointer<FileNote> m_note;
};
