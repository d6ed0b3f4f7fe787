/*
 * Executes PlanBlocks on the server. It keeps at most one session to the maintenance database and
 * one to the target; each opens on first use and is reused for later blocks until disconnect. A
 * transactional block is bracketed by BEGIN and COMMIT, sent as statements of their own, and
 * rolled back when any of its texts fails.
 */
#include "PlanRunner.h"

#include "ToolError.h"

namespace {

// The part's own heading ("-- шаг 3: ...") when it has one.
QString partName(const PlanBlock& block, const QString& text)
{
    // For example, "-- шаг 3: name\n..." gives "шаг 3: name". A guard text starts with LOCK, so it
    // falls back to the block title.
    if (text.startsWith(QLatin1String("-- ")))
        return text.section(QLatin1Char('\n'), 0, 0).mid(3);
    return block.title;
}

} // namespace

PlanRunner::PlanRunner(const ConnectionOptions& options, const QString& database)
    : m_options(options)
    , m_database(database)
{
}

PgSession& PlanRunner::session(bool maintenance)
{
    std::optional<PgSession>& slot = maintenance ? m_maintenance : m_target;
    if (!slot)
        slot.emplace(m_options, maintenance ? plan::maintenanceDatabase() : m_database);
    return *slot;
}

void PlanRunner::run(const PlanBlock& block)
{
    PgSession& server = session(block.onMaintenanceDatabase);
    if (block.transaction)
        server.run(QStringLiteral("BEGIN"));
    for (const QString& text : block.texts) {
        try {
            // Because BEGIN is already open, the statements of a multi-statement text join the
            // block's transaction.
            server.run(text);
        } catch (const ToolError& error) {
            // A block without a transaction keeps whatever texts ran before the failure.
            if (block.transaction) {
                try {
                    server.run(QStringLiteral("ROLLBACK"));
                } catch (const ToolError&) {
                    // The session is gone; the server rolled the transaction back with it.
                }
            }
            // The exit code is kept; only the message gains the part's name.
            throw ToolError{error.code,
                            partName(block, text) + QStringLiteral(": ") + error.message};
        }
    }
    if (block.transaction)
        server.run(QStringLiteral("COMMIT"));
}

void PlanRunner::disconnect()
{
    // A later call to run opens new sessions.
    m_target.reset();
    m_maintenance.reset();
}
