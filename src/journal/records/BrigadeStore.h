#pragma once

#include "RecordLock.h"
#include "WriteRefusal.h"
#include "db/Command.h"
#include "db/Query.h"
#include "rules/BrigadeShares.h"

#include <optional>

namespace db {
class Connection;
}

// Writes the brigade of a shift record and has the server divide the record's
// output among it. Each write refuses a record accepted or deleted meanwhile;
// the server's refusals of a member's hours and KTU or of a division come back
// in its words, with nothing written.
class BrigadeStore {
public:
    explicit BrigadeStore(db::Connection& connection);

    [[nodiscard]] WriteRefusal addMember(int recordId, qlonglong personId);
    [[nodiscard]] WriteRefusal removeMember(int recordId, qlonglong memberId);
    // A member's own hours (none: not given) and KTU, while his share is not
    // divided off. Refused when the member is gone or already divided.
    [[nodiscard]] WriteRefusal setMemberShare(int recordId, qlonglong memberId,
                                              std::optional<int> hours, double ktu);
    // The equal division of before.
    [[nodiscard]] WriteRefusal divide(int recordId);
    // The division in the chosen way, refused when the brigade list on the
    // server is no longer `seen` (the list's text as the operator read it;
    // nothing when no list was shown).
    [[nodiscard]] WriteRefusal divideShares(int recordId, brigade_shares::Division division,
                                            const std::optional<QString>& seen);

    // True when members wait to be divided among and the record's own worker
    // is not one of them: the division would then hand his whole output over.
    [[nodiscard]] bool divisionLeavesOutOwnWorker(int recordId);

private:
    RecordLock m_record;
    db::Command ins_person;
    db::Command del_person;
    db::Command upd_share;
    db::Command save_all;
    db::Command save_shares;
    db::Query m_shape;
};
