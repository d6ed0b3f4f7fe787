/*
 * Decides from a failure's SQLSTATE and message whether the connection itself is gone. SQLSTATE is
 * checked first, and then a fixed list of phrases in the message.
 */
#include "ConnectionLoss.h"

#include <array>

namespace db {

bool isConnectionLoss(const QString& sqlState, const QString& text)
{
    // Uppercased, so a lowercase state such as "hyt01" or "57p01" still matches.
    const QString state = sqlState.toUpper();
    if (state.startsWith(QStringLiteral("08")) || state == QStringLiteral("57P01") ||
        state == QStringLiteral("57P02") || state == QStringLiteral("57P03") ||
        state == QStringLiteral("HYT01"))
        return true;
    // Each phrase may appear anywhere in the text, in any case. For example, "FATAL: terminating
    // connection due to administrator command" counts as a loss even with an empty state.
    static const std::array<QString, 7> closedSocket = {
        QStringLiteral("connection has been lost"),
        QStringLiteral("connection lost"),
        QStringLiteral("server closed the connection unexpectedly"),
        QStringLiteral("terminating connection due to"),
        QStringLiteral("could not send data to server"),
        QStringLiteral("could not receive data from server"),
        QStringLiteral("no connection to the server"),
    };
    for (const QString& phrase : closedSocket) {
        if (text.contains(phrase, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace db
