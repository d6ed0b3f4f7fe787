#include "DatabaseError.h"

namespace db {

DatabaseError::DatabaseError(const QString& message, const QString& sqlState, const QString& detail)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
    , m_detail(detail)
{
}

ConversionError::ConversionError(const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_detail(detail)
{
}

} // namespace db
