/*
 * Wraps one named QSqlDatabase on the QODBC driver and tracks whether its session has broken.
 * open, close and restore all drop the prepared statements, because those belong to a server
 * session. After a break, restore reopens with the same connection string. If that fails, the
 * connection stays marked broken, so restoreIfBroken tries again before the next statement.
 * Transaction depth and the lost-unit flag let a break inside a unit of work be noticed until the
 * outermost unit ends.
 */
#include "Connection.h"

#include "OdbcDrivers.h"
#include "PreparedStatements.h"
#include "SqlDatabase.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSqlError>

namespace db {

namespace {
QString nextConnectionName()
{
    // The counter is static and atomic, so connections made on any thread get distinct Qt names:
    // piecework-0, piecework-1, and so on.
    static QAtomicInt counter;
    return QStringLiteral("piecework-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The PostgreSQL driver sets the process's locale while it connects, which two
// threads must not do at once; connections opened on other threads (a second
// operator in the tests, a worker) wait for each other.
QMutex& connectMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

Connection::Connection()
    : m_name(nextConnectionName())
    , m_prepared(std::make_unique<PreparedStatements>())
{
    QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
}

Connection::~Connection()
{
    m_prepared->clear();
    {
        // The inner scope drops this QSqlDatabase handle before removeDatabase, so no copy of the
        // connection is alive when Qt removes it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setConnectionString(const QString& connectionString)
{
    m_connectionString = connectionString;
}

void Connection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("Драйвер ODBC недоступен"));
    // Cleared before reopening, because statements prepared on the old session do not exist on the
    // new one.
    m_prepared->clear();
    if (db.isOpen())
        db.close();
    db.setDatabaseName(m_connectionString);
    bool opened = false;
    {
        const QMutexLocker lock(&connectMutex());
        opened = db.open();
    }
    if (!opened) {
        // When the string names a driver the driver manager does not list, the error names that
        // missing driver instead of passing on the server's message.
        const QString driver = driverOfConnectionString(m_connectionString);
        if (!driver.isEmpty() && !driverInstalled(driver, installedOdbcDrivers()))
            throw ConnectFailed(missingDriverText(driver));
        throw ConnectFailed(serverTextOf(db.lastError(), QStringLiteral("Нет подключения к БД")));
    }
    // A fresh session clears the broken mark and forgets savesNoted, so the server is asked about
    // it again on this session.
    m_broken = false;
    m_savesNoted.reset();
}

void Connection::close()
{
    m_prepared->clear();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_broken = false;
}

void Connection::openWithFirstStatement()
{
    close();
    // Marking the closed connection broken makes restoreIfBroken open it when the first statement
    // goes out.
    m_broken = true;
}

void Connection::restore()
{
    m_broken = true;
    // A break inside an open unit marks it lost. Only setTransactionDepth(0) clears that mark.
    if (inTransaction())
        m_unitLost = true;
    try {
        open();
    } catch (const DatabaseError& e) {
        // close() resets m_broken, so the mark is set again after it. The error is rethrown as
        // ConnectionUnavailable with the same message, state and detail.
        close();
        m_broken = true;
        throw ConnectionUnavailable(e.message(), e.sqlState(), e.detail());
    }
}

void Connection::restoreIfBroken()
{
    if (m_broken)
        restore();
}

void Connection::setTransactionDepth(int depth)
{
    m_transactionDepth = depth;
    if (depth == 0)
        m_unitLost = false;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

} // namespace db
