#pragma once

#include "ConnectionOptions.h"
#include "InstallCheck.h"
#include "VersionState.h"

class PgSession;

// What the tool reads from the server before it plans anything.
namespace database_facts {

[[nodiscard]] bool databaseExists(PgSession& maintenance, const QString& database);
[[nodiscard]] bool roleExists(PgSession& session, const QString& role);

[[nodiscard]] VersionTable versionTable(PgSession& session);
[[nodiscard]] QList<AppliedStep> appliedSteps(PgSession& session);
// The owner of accounts_dep; empty when the schema is not there.
[[nodiscard]] QString workshopOwner(PgSession& session);
// The client's built-in account: recorded since the schema passed to a role
// without login, its owner before that.
[[nodiscard]] QString builtinAccount(PgSession& session);

// Everything install checks; connects to the target only when it exists.
[[nodiscard]] TargetFacts target(const ConnectionOptions& options, const QString& database,
                                 PgSession& maintenance);

} // namespace database_facts
