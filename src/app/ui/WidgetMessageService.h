/*
 * MessageService shown as modal Qt message boxes placed over the application's active window.
 */
#pragma once

#include "core/MessageService.h"

// Message boxes over the active window.
class WidgetMessageService : public MessageService {
public:
    void showError(const QString& text, const QString& title) override;
    bool askDelete(const QString& text) override;
    bool askQuestion(const QString& text, const QString& title) override;
};
