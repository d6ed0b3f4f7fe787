#pragma once

#include <QString>

namespace db {

class Connection;

// A unit of work on the connection that rolls back on destruction unless
// commit() was called. Units compose: the outermost one begins and ends the
// server's transaction; one opened inside it marks a savepoint, so that its
// own failure undoes only its own writes and the caller decides about the rest.
// An outermost unit notes a key of its own on the server, so that a commit
// whose answer was lost is looked up: kept (the commit returns, and the
// connection tells it) or not (SaveNotMade), never left to a repeat.
class Transaction {
public:
    explicit Transaction(Connection& connection); // throws DatabaseError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit(); // throws DatabaseError
    bool isNested() const { return m_level > 1; }

private:
    Connection& m_connection;
    int m_level = 0;
    bool m_done = false;
    QString m_key; // the unit's save key, when the server keeps them
};

} // namespace db
