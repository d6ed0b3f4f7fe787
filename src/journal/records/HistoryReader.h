#pragma once

#include "db/Query.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// One entry of the server's change history, as it is stored.
struct HistoryEntry {
    qlonglong id = 0;
    QDateTime at;
    QString account; // the database account
    QString login;   // the operator's login name
    QString action;
    QString object; // the table, or "month"
    qlonglong objectId = 0;
    qlonglong recordId = 0;
    QString oldValues; // JSON of the changed columns; empty for an insert
    QString newValues; // empty for a deletion
};

// Reads the change history of one shift record, newest first.
class HistoryReader {
public:
    explicit HistoryReader(db::Connection& connection);

    // Nothing when the server keeps no history (an older schema) or does not
    // let this account read it.
    [[nodiscard]] std::optional<std::vector<HistoryEntry>> forRecord(int recordId);

    // The entries of the open query's rows, in their order.
    [[nodiscard]] static std::vector<HistoryEntry> entriesOf(const db::Query& rows);
    // The errors that mean the server has no history to show this account.
    [[nodiscard]] static bool meansNoHistory(const QString& sqlState);

private:
    db::Query m_entries;
};
