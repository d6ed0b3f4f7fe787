/*
 * Turns an exception from a user action into an operator message and a log entry. run() catches
 * whatever the action throws and hands it to report(). report() builds the text with describe(),
 * adds technicalDetail() for the log only, writes both through record(), then shows the text. Each
 * of these is noexcept and swallows its own failures.
 */
#include "ErrorGuard.h"

#include "ConnectFailure.h"
#include "ErrorLog.h"
#include "MessageService.h"
#include "OperatorMessage.h"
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
    const QString detail = technicalDetail(error);
    // The log gets the operator's text with the detail on the following lines; the message box
    // shows the text alone.
    record(detail.isEmpty() ? text : text + u'\n' + detail);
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
    // A window namer that throws leaves the window empty rather than losing the entry.
    m_log->write(QDateTime::currentDateTime(), window, text);
}

namespace {
QString withServerText(const QString& headline, const QString& serverText)
{
    if (headline.isEmpty())
        return serverText;
    if (serverText.isEmpty())
        return headline;
    return headline + u'\n' + serverText;
}
} // namespace

QString ErrorGuard::describe(const std::exception_ptr& error)
{
    // Each specific db exception has its own clause ahead of DatabaseError, std::exception and the
    // catch-all, so a more general clause never takes it first.
    try {
        std::rethrow_exception(error);
    } catch (const db::OutcomeUnknown&) {
        return operator_message::outcomeUnknown;
    } catch (const db::SaveNotMade&) {
        return operator_message::saveNotMade;
    } catch (const db::ConnectionRestored&) {
        return operator_message::connectionRestored;
    } catch (const db::ConnectionUnavailable& e) {
        const QString refusal = connectFailureHeadline(e.message());
        // A connect failure with no recognised refusal falls back to the general unreachable text,
        // still with the driver's text below.
        return withServerText(refusal.isEmpty() ? operator_message::serverUnreachable : refusal,
                              e.message());
    } catch (const db::ConnectFailed& e) {
        return withServerText(connectFailureHeadline(e.message()), e.message());
    } catch (const db::DatabaseError& e) {
        return withServerText(errorHeadline(e.sqlState(), e.message()), e.message());
    } catch (const db::ConversionError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

QString ErrorGuard::technicalDetail(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::ConnectionRestored& e) {
        // The operator reads only what to do next.
        return withServerText(e.detail(), e.message());
    } catch (const db::DatabaseError& e) {
        return e.detail();
    } catch (const db::ConversionError& e) {
        return e.detail();
    } catch (...) {
        return {};
    }
}
