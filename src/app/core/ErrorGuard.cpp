#include "ErrorGuard.h"

#include "MessageService.h"
#include "db/DatabaseError.h"

bool ErrorGuard::run(const std::function<void()>& action) noexcept
{
    try {
        action();
        return true;
    } catch (...) {
        const QString text = describe(std::current_exception());
        try {
            m_messages.showError(text);
        } catch (...) {
        }
        return false;
    }
}

QString ErrorGuard::describe(const std::exception_ptr& error)
{
    try {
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
