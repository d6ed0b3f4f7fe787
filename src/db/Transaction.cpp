#include "Transaction.h"

#include "Connection.h"
#include "ConnectionLoss.h"
#include "SqlDatabase.h"
#include "SqlExec.h"

namespace db {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("unit_%1").arg(level);
}

// A failed begin or commit of the server's transaction. When the connection
// broke, it is opened again. Nothing was written when the begin failed; when
// the commit failed the server may have kept the unit all the same.
enum class Stage { Begin, Commit };

[[noreturn]] void throwTransactionFailure(Connection& connection, const QString& context,
                                          Stage stage)
{
    const DatabaseError error = connectionDiagnostics(
        connection, databaseErrorFrom(sqlDatabase(connection).lastError(), context));
    if (!isConnectionLoss(error.sqlState(), error.message()))
        throw error;
    connection.restore();
    if (stage == Stage::Commit)
        throw OutcomeUnknown(error.message(), error.sqlState());
    throw ConnectionRestored(error.message(), error.sqlState());
}
} // namespace

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
    , m_level(connection.transactionDepth() + 1)
{
    if (m_level == 1) {
        m_connection.restoreIfBroken();
        if (!sqlDatabase(m_connection).transaction())
            throwTransactionFailure(m_connection, QStringLiteral("Не удалось начать транзакцию"),
                                    Stage::Begin);
    } else {
        execute(m_connection, QStringLiteral("savepoint ") + savepointName(m_level), {},
                Rows::Ignore);
    }
    m_connection.setTransactionDepth(m_level);
}

Transaction::~Transaction()
{
    if (!m_done) {
        if (m_level == 1) {
            // After a break the server has rolled back already, and the new
            // session has no transaction of its own to end.
            if (!m_connection.isUnitLost())
                sqlDatabase(m_connection).rollback();
        } else {
            try {
                const QString name = savepointName(m_level);
                execute(m_connection, QStringLiteral("rollback to savepoint ") + name, {},
                        Rows::Ignore);
                execute(m_connection, QStringLiteral("release savepoint ") + name, {},
                        Rows::Ignore);
            } catch (...) {
                // The outer unit's rollback undoes these writes as well.
            }
        }
    }
    m_connection.setTransactionDepth(m_level - 1);
}

void Transaction::commit()
{
    if (m_level == 1) {
        // The driver reports success for a commit on a session that broke
        // after a failed statement: nothing of this unit reached the database.
        m_connection.restoreIfBroken();
        if (m_connection.isUnitLost())
            throw ConnectionRestored(
                QStringLiteral("Связь с сервером прервалась во время действия"));
        if (!sqlDatabase(m_connection).commit())
            throwTransactionFailure(m_connection, QStringLiteral("Не удалось завершить транзакцию"),
                                    Stage::Commit);
    } else {
        execute(m_connection, QStringLiteral("release savepoint ") + savepointName(m_level), {},
                Rows::Ignore);
    }
    m_done = true;
}

} // namespace db
