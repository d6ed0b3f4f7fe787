#pragma once

#include <QString>
#include <exception>
#include <functional>

class MessageService;

// The default error display. Every user action runs through run(): an error the
// action does not handle itself is shown in a message box with its text, the
// action stops there, and what it wrote before stays written.
class ErrorGuard {
public:
    explicit ErrorGuard(MessageService& messages)
        : m_messages(messages)
    {
    }

    // True when the action finished; false when it stopped on an error.
    bool run(const std::function<void()>& action) noexcept;

    static QString describe(const std::exception_ptr& error);

private:
    MessageService& m_messages;
};
