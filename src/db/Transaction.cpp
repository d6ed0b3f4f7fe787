#include "Transaction.h"

#include "Connection.h"
#include "ConnectionLoss.h"
#include "SqlDatabase.h"
#include "SqlExec.h"

#include <QUuid>

#include <optional>

namespace db {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("unit_%1").arg(level);
}

// A failed begin or commit of the server's transaction. When the connection
// broke, it is opened again. Nothing was written when the begin failed; when
// the commit failed the server may have kept the unit all the same: its key
// tells, when the unit noted one.
enum class Stage { Begin, Commit };

bool keyLanded(Connection& connection, const QString& key)
{
    const StatementResult landed = runStatement(
        connection, QStringLiteral("select piecework_audit.save_landed(cast(? as uuid))"), {key});
    return !landed.rows.empty() && landed.rows.front().value(0).toBool();
}

// Throws, except for a commit whose answer was lost while the server kept the
// unit: then the connection tells so and the commit stands. Whoever listens
// on the connection hears how a unit's commit was settled.
void settleTransactionFailure(Connection& connection, const QString& context, Stage stage,
                              const QString& key = {})
{
    const DatabaseError error = connectionDiagnostics(
        connection, databaseErrorFrom(sqlDatabase(connection).lastError(), context));
    if (!isConnectionLoss(error.sqlState(), error.message()))
        throw error;
    if (stage == Stage::Begin) {
        connection.restore();
        throw ConnectionRestored(error.message(), error.sqlState());
    }
    // The server may have kept the unit. Only its key tells, and only a server
    // that takes writes can be asked: while none does (the primary gone, the
    // standby not yet promoted) the outcome stays unknown, not "unreachable",
    // which would invite a repeat.
    std::optional<bool> landed;
    try {
        connection.restore();
        if (!key.isEmpty())
            landed = keyLanded(connection, key);
    } catch (const DatabaseError&) {
    }
    if (!landed) {
        connection.tellUnitSettled(key, UnitOutcome::Unknown);
        throw OutcomeUnknown(error.message(), error.sqlState());
    }
    if (!*landed) {
        connection.tellUnitSettled(key, UnitOutcome::NotMade);
        throw SaveNotMade(error.message(), error.sqlState());
    }
    connection.tellUnitSettled(key, UnitOutcome::SavedAfterBreak);
    connection.tellSavedAfterBreak();
}

// Asked once per session: a server before the keys, or an account that may
// not note them, works as before.
bool savesNoted(Connection& connection)
{
    if (!connection.savesNoted()) {
        const StatementResult noted =
            execute(connection,
                    QStringLiteral("select coalesce(has_function_privilege(to_regprocedure("
                                   "'piecework_audit.note_save(uuid)'), 'execute'), false)"),
                    {}, Rows::Read, Access::Read);
        connection.setSavesNoted(!noted.rows.empty() && noted.rows.front().value(0).toBool());
    }
    return *connection.savesNoted();
}
} // namespace

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
    , m_level(connection.transactionDepth() + 1)
{
    if (m_level == 1) {
        m_connection.restoreIfBroken();
        if (!sqlDatabase(m_connection).transaction())
            settleTransactionFailure(m_connection, QStringLiteral("Не удалось начать транзакцию"),
                                     Stage::Begin);
        m_connection.setTransactionDepth(m_level);
        try {
            if (savesNoted(m_connection)) {
                m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
                execute(m_connection,
                        QStringLiteral("select piecework_audit.note_save(cast(:key as uuid))"),
                        {{QStringLiteral("key"), m_key}}, Rows::Ignore);
            }
        } catch (const ConnectionRestored&) {
            // The session had ended before the unit began: the unit is lost,
            // and its first statement says so, as without a key.
            m_key.clear();
        } catch (...) {
            // No destructor runs for a unit that was never made.
            if (!m_connection.isUnitLost())
                sqlDatabase(m_connection).rollback();
            m_connection.setTransactionDepth(m_level - 1);
            throw;
        }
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
        if (!sqlDatabase(m_connection).commit()) {
            settleTransactionFailure(m_connection,
                                     QStringLiteral("Не удалось завершить транзакцию"),
                                     Stage::Commit, m_key);
        } else {
            m_connection.tellUnitSettled(m_key, UnitOutcome::Committed);
        }
    } else {
        execute(m_connection, QStringLiteral("release savepoint ") + savepointName(m_level), {},
                Rows::Ignore);
    }
    m_done = true;
}

} // namespace db
