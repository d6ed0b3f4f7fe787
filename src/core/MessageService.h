#pragma once

#include <QString>

// How windows talk to the operator in message boxes and notes; tests put a
// scripted one in.
class MessageService {
public:
    virtual ~MessageService() = default;

    // An error or refusal: the error icon and an OK button.
    virtual void showError(const QString& text,
                           const QString& title = QStringLiteral("Ошибка")) = 0;
    // A note that asks nothing: the information icon and an OK button.
    virtual void showNote(const QString& text, const QString& title) = 0;
    // A deletion question titled "Удаление" with Yes and No; true for Yes.
    virtual bool askDelete(const QString& text) = 0;
    // Any other question with Yes and No, No the default; true for Yes.
    virtual bool askQuestion(const QString& text, const QString& title) = 0;
    // A note that stops nothing: the text, and a way to open the folder that
    // holds the file. A service without windows to show it on has no use for it.
    virtual void noteFile(const QString& text, const QString& filePath)
    {
        Q_UNUSED(text);
        Q_UNUSED(filePath);
    }
};
