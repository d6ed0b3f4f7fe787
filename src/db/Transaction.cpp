#include "Transaction.h"

#include "Connection.h"
#include "SqlDatabase.h"
#include "SqlExec.h"

namespace db {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("unit_%1").arg(level);
}
} // namespace

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
    , m_level(connection.transactionDepth() + 1)
{
    if (m_level == 1) {
        QSqlDatabase database = sqlDatabase(m_connection);
        if (!database.transaction())
            throw databaseErrorFrom(database.lastError(),
                                    QStringLiteral("Не удалось начать транзакцию"));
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
        QSqlDatabase database = sqlDatabase(m_connection);
        if (!database.commit())
            throw databaseErrorFrom(database.lastError(),
                                    QStringLiteral("Не удалось завершить транзакцию"));
    } else {
        execute(m_connection, QStringLiteral("release savepoint ") + savepointName(m_level), {},
                Rows::Ignore);
    }
    m_done = true;
}

} // namespace db
