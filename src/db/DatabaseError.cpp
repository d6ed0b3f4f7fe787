/*
 * Builds the database layer's exceptions. statementError picks the message by SQLSTATE: a program
 * refusal is cut down to its sentence by serverRefusalText, and a lock not granted gets a fixed
 * text. In both cases the raw driver text is kept as the detail.
 */
#include "DatabaseError.h"

#include <QRegularExpression>

namespace db {

DatabaseError::DatabaseError(const QString& message, const QString& sqlState, const QString& detail)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
    , m_detail(detail)
{
}

QString serverRefusalText(const QString& driverText)
{
    // Matches one or more bracketed groups at the very start of a line, and the spaces after them.
    static const QRegularExpression driverPrefix(QStringLiteral(R"(^(\[[^\]]*\])+\s*)"));
    static const QRegularExpression severity(QStringLiteral(R"(^(ERROR|ОШИБКА|FATAL|ВАЖНО):\s*)"));
    // Only the first line that is still non-empty after stripping is returned, so the lines after
    // it are dropped.
    for (QString line : driverText.split(u'\n')) {
        line = line.remove(driverPrefix).trimmed().remove(severity).trimmed();
        if (line.isEmpty())
            continue;
        // The driver ends the server's message with ';' before a line of its own.
        if (line.endsWith(u';'))
            line.chop(1);
        return line;
    }
    // When every line strips to nothing, the driver's text is returned unchanged.
    return driverText;
}

QString lockNotAvailableText()
{
    return QStringLiteral("Данные заняты другим оператором, повторите действие.");
}

DatabaseError statementError(const QString& sqlState, const QString& driverText)
{
    if (sqlState == QLatin1String(serverRefusalState))
        return DatabaseError(serverRefusalText(driverText), sqlState, driverText);
    if (sqlState == QLatin1String(lockNotAvailableState))
        return DatabaseError(lockNotAvailableText(), sqlState, driverText);
    // No detail is kept here, because the message already is the driver's whole text.
    return DatabaseError(driverText, sqlState);
}

ConversionError::ConversionError(const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_detail(detail)
{
}

} // namespace db
