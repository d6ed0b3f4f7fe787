#pragma once

#include "db/Query.h"

#include <QFile>

namespace db {
class Connection;
}

// Notes each record an operator accepted, as it stood right after the
// acceptance: digests of the record's row, its material lines and its brigade,
// read through stress.record_digest, one line "id;record;materials;brigade".
class AcceptanceLog {
public:
    AcceptanceLog(db::Connection& connection, const QString& path);

    // Notes the record when it is accepted now; false when it is not.
    bool note(int recordId);

private:
    db::Query m_digest;
    QFile m_file;
};
