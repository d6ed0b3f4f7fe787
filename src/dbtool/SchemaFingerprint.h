#pragma once

#include <QStringList>

class PgSession;

// The workshop's schema as a sorted list of lines, one per relation, column,
// key, index, routine, view and trigger: what the steps made, without owners
// and rights (a site may have given its own).
namespace schema_fingerprint {

[[nodiscard]] QStringList read(PgSession& session);

struct Difference {
    QStringList missing; // in the reference, not in the database
    QStringList extra;   // in the database, not in the reference
    bool isEmpty() const { return missing.isEmpty() && extra.isEmpty(); }
    qsizetype size() const { return missing.size() + extra.size(); }
};

[[nodiscard]] Difference compare(const QStringList& database, const QStringList& reference);

// The difference in words, at most `limit` lines of it.
[[nodiscard]] QString describe(const Difference& difference, qsizetype limit);

} // namespace schema_fingerprint
