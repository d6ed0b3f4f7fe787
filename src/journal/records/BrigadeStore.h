#pragma once

#include "RecordLock.h"
#include "WriteRefusal.h"
#include "db/Command.h"
#include "db/Query.h"

namespace db {
class Connection;
}

// Writes the brigade of a shift record and has the server divide the record's
// output among it. Each write refuses a record accepted or deleted meanwhile.
class BrigadeStore {
public:
    explicit BrigadeStore(db::Connection& connection);

    [[nodiscard]] WriteRefusal addMember(int recordId, qlonglong personId);
    [[nodiscard]] WriteRefusal removeMember(int recordId, qlonglong memberId);
    [[nodiscard]] WriteRefusal divide(int recordId);

    // True when members wait to be divided among and the record's own worker
    // is not one of them: the division would then hand his whole output over.
    [[nodiscard]] bool divisionLeavesOutOwnWorker(int recordId);

private:
    RecordLock m_record;
    db::Command ins_person;
    db::Command del_person;
    db::Command save_all;
    db::Query m_shape;
};
