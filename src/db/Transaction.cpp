#include "Transaction.h"

#include "Connection.h"
#include "DatabaseError.h"

#include <QSqlError>

namespace db {

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    QSqlDatabase database = m_connection.database();
    if (!database.transaction())
        throw DatabaseError::fromSqlError(database.lastError(),
                                          QStringLiteral("Не удалось начать транзакцию"));
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.database().rollback();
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
