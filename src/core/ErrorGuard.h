#pragma once

#include <QString>
#include <exception>
#include <functional>

class ErrorLog;
class MessageService;

// The default error display. Every user action runs through run(): an error the
// action does not handle itself is shown in a message box with its text, the
// action stops there, and what it wrote before stays written. Errors that
// escape a handler anyway reach report() from the application's event dispatch.
class ErrorGuard {
public:
    explicit ErrorGuard(MessageService& messages)
        : m_messages(messages)
    {
    }

    // True when the action finished; false when it stopped on an error.
    bool run(const std::function<void()>& action) noexcept;
    // Shows the error and writes it to the log.
    void report(const std::exception_ptr& error) noexcept;
    // Writes to the log only (a failed login, for instance, has its own message).
    void record(const QString& text) noexcept;

    // Every error shown is also written here, with the time and the window.
    void setLog(ErrorLog* log) { m_log = log; }
    // Names the window the operator was working in, for the log.
    void setWindowNamer(std::function<QString()> namer) { m_windowNamer = std::move(namer); }

    // What the operator reads: for a database error a first line that says what
    // happened and what to do, with the server's own text below it.
    static QString describe(const std::exception_ptr& error);
    // What only the error log gets: the column, the driver's text of a break.
    static QString technicalDetail(const std::exception_ptr& error);

private:
    MessageService& m_messages;
    ErrorLog* m_log = nullptr;
    std::function<QString()> m_windowNamer;
};
