/*
 * run executes an action and turns any exception into a report. describe picks a text by the
 * exception's type, record writes that text with the time and the window name to the log when one
 * is set, and the message box comes last. The steps that can fail inside these noexcept functions
 * swallow their own exceptions.
 */
#include "ErrorGuard.h"

#include "ErrorLog.h"
#include "MessageService.h"
#include "db/DatabaseError.h"

#include <QDateTime>

bool ErrorGuard::run(const std::function<void()>& action) noexcept
{
    try {
        action();
        return true;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

void ErrorGuard::report(const std::exception_ptr& error) noexcept
{
    const QString text = describe(error);
    // Logged before it is shown, so the log keeps the error even if the message box fails.
    record(text);
    try {
        m_messages.showError(text);
    } catch (...) {
    }
}

void ErrorGuard::record(const QString& text) noexcept
{
    if (!m_log)
        return;
    QString window;
    try {
        if (m_windowNamer)
            window = m_windowNamer();
    } catch (...) {
    }
    m_log->write(QDateTime::currentDateTime(), window, text);
}

QString ErrorGuard::describe(const std::exception_ptr& error)
{
    try {
        // Rethrowing sorts the error by type: database and conversion errors give their message(),
        // other standard exceptions give what(), and anything else gets a fixed text.
        std::rethrow_exception(error);
    } catch (const db::DatabaseError& e) {
        return e.message();
    } catch (const db::ConversionError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}
