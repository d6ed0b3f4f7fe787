#pragma once

#include "ConnectionOptions.h"
#include "PgSession.h"
#include "Plan.h"

#include <optional>

// Runs planned blocks on the server, each transaction committed or, on the
// first failure, rolled back whole.
class PlanRunner {
public:
    PlanRunner(const ConnectionOptions& options, const QString& database);

    // Throws ToolError naming the part that failed and the server's words.
    void run(const PlanBlock& block);
    // Closes the sessions, so that the database can be dropped.
    void disconnect();

private:
    PgSession& session(bool maintenance);

    ConnectionOptions m_options;
    QString m_database;
    std::optional<PgSession> m_maintenance;
    std::optional<PgSession> m_target;
};
