#pragma once

#include "WriteRefusal.h"
#include "db/Query.h"

#include <functional>

namespace db {
class Connection;
}

// Holds a record against acceptance for the rest of the caller's unit of work.
class RecordLock {
public:
    explicit RecordLock(db::Connection& connection);

    // Runs `write` in a unit of work with the record held unaccepted, and
    // commits unless it refuses. A record accepted or deleted meanwhile is
    // refused without running it.
    [[nodiscard]] WriteRefusal writeHeld(int recordId, const std::function<WriteRefusal()>& write);

    // True when the record exists and is not accepted; it then stays so until
    // the unit of work ends. Must run inside a db::Transaction.
    [[nodiscard]] bool holdUnaccepted(int recordId);

private:
    db::Connection& m_connection;
    db::Query m_query;
};
