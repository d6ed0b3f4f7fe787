#pragma once

#include <QString>

// How windows talk to the operator in message boxes; tests put a scripted one in.
class MessageService {
public:
    virtual ~MessageService() = default;

    // An error or refusal: the error icon and an OK button.
    virtual void showError(const QString& text,
                           const QString& title = QStringLiteral("Ошибка")) = 0;
    // A deletion question titled "Удаление" with Yes and No; true for Yes.
    virtual bool askDelete(const QString& text) = 0;
    // Any other question with Yes and No, No the default; true for Yes.
    virtual bool askQuestion(const QString& text, const QString& title) = 0;
};
