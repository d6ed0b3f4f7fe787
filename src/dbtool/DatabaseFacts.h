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
// The owner of accounts_dep: the account the steps run as.
[[nodiscard]] QString workshopOwner(PgSession& session);

// Everything install checks; connects to the target only when it exists.
[[nodiscard]] TargetFacts target(const ConnectionOptions& options, const QString& database,
                                 PgSession& maintenance);

} // namespace database_facts
