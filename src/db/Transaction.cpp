#include "Transaction.h"

#include "Connection.h"
#include "DatabaseError.h"

#include <QSqlError>

namespace db {

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    // A second transaction would end the first one with its own commit.
    if (m_connection.inTransaction())
        throw DatabaseError(QStringLiteral("Транзакция уже начата"));
    QSqlDatabase database = m_connection.database();
    if (!database.transaction())
        throw DatabaseError::fromSqlError(database.lastError(),
                                          QStringLiteral("Не удалось начать транзакцию"));
    m_connection.setInTransaction(true);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.database().rollback();
    m_connection.setInTransaction(false);
}

void Transaction::commit()
{
    QSqlDatabase database = m_connection.database();
    if (!database.commit())
        throw DatabaseError::fromSqlError(database.lastError(),
                                          QStringLiteral("Не удалось завершить транзакцию"));
    m_done = true;
}

} // namespace db
