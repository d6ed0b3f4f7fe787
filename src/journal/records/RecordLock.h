#pragma once

#include "db/Query.h"

namespace db {
class Connection;
}

// Holds a record against acceptance for the rest of the caller's unit of work.
class RecordLock {
public:
    explicit RecordLock(db::Connection& connection);

    // True when the record exists and is not accepted; it then stays so until
    // the unit of work ends. Must run inside a db::Transaction.
    [[nodiscard]] bool holdUnaccepted(int recordId);

private:
    db::Query m_query;
};
