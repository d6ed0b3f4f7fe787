#pragma once

#include <QSqlDatabase>
#include <QString>

namespace db {

// One ODBC connection. Every query and command of the program runs on it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const QString& connectionString);
    QString connectionString() const { return m_connectionString; }

    // Throws DatabaseError with the driver's or server's message.
    void open();
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;

    // Set by Transaction while one is open on this connection.
    bool inTransaction() const { return m_inTransaction; }
    void setInTransaction(bool open) { m_inTransaction = open; }

private:
    QString m_name;
    QString m_connectionString;
    bool m_inTransaction = false;
};

} // namespace db
