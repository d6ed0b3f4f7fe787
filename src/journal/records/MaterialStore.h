#pragma once

#include "RecordLock.h"
#include "WriteRefusal.h"
#include "db/Command.h"
#include "db/Query.h"

#include <optional>

namespace db {
class Connection;
}

// One consumption of goods for a shift record.
struct MaterialLine {
    int recordId = 0;
    qlonglong goodsId = 0;
    double consumption = 0;
    std::optional<qlonglong> lotId; // none when the goods have no lot to take from
};

// Writes the material lines of shift records. Each write checks on the server,
// at the moment it writes, what it relies on: the record still unaccepted and
// the lot still holding the consumption, whatever the window read before.
class MaterialStore {
public:
    explicit MaterialStore(db::Connection& connection);

    [[nodiscard]] WriteRefusal add(const MaterialLine& line);
    [[nodiscard]] WriteRefusal remove(int recordId, int lineId);

private:
    // What the lot holds, read with the lot held for the rest of the unit of work.
    double heldRemainder(qlonglong lotId);

    RecordLock m_record;
    db::Query m_lotLock;
    db::Query m_remainder;
    db::Command smena_gds_use;
    db::Command SmenaIU;
};
