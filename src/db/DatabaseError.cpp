#include "DatabaseError.h"

#include <QSqlError>

namespace db {

DatabaseError::DatabaseError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

DatabaseError DatabaseError::fromSqlError(const QSqlError& error, const QString& context)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = context.isEmpty() ? QStringLiteral("Ошибка базы данных") : context;
    return DatabaseError(text);
}

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

} // namespace db
