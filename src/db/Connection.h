#pragma once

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

    QString name() const { return m_name; } // Qt's name of the connection

    // Kept by Transaction: how many units of work are open on this connection.
    bool inTransaction() const { return m_transactionDepth > 0; }
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth) { m_transactionDepth = depth; }

private:
    QString m_name;
    QString m_connectionString;
    int m_transactionDepth = 0;
};

} // namespace db
