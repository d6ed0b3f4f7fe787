#pragma once

namespace db {

class Connection;

// Begins a transaction on the connection; rolls it back on destruction unless
// commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection); // throws DatabaseError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit(); // throws DatabaseError

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace db
