#include "VersionCheck.h"

#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "core/ProgramLifetime.h"
#include "db/Command.h"
#include "db/DatabaseError.h"

VersionCheck::VersionCheck(AppContext& context, std::function<void()> startExitTimer)
    : m_ctx(context)
    , m_startExitTimer(std::move(startExitTimer))
    , ver(context.data.ADO_DB, QStringLiteral("select d, t from accounts_dep.ver"))
{
    ver.setObjectName(QStringLiteral("ver"));
}

VersionCheck::Stamp VersionCheck::readStamp()
{
    ver.reopen();
    if (!ver.first())
        return {};
    return {true, ver.integer(QStringLiteral("d")), ver.integer(QStringLiteral("t"))};
}

void VersionCheck::CheckProgramVersion()
{
    // Inside another action's transaction the check would join it (and could
    // spoil it with an error): the next tick checks instead.
    if (m_running || m_ctx.lifetime.isTerminated() || m_ctx.data.ADO_DB.inTransaction())
        return;
    m_running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};

    // While the server stays out of reach every tick fails the same way: the
    // operator hears of it once, the log gets every failed tick.
    try {
        compareStamps();
    } catch (const db::ConnectionUnavailable&) {
        if (!m_outageShown) {
            m_outageShown = true;
            throw;
        }
        m_ctx.guard.record(ErrorGuard::describe(std::current_exception()));
        return;
    }
    m_outageShown = false;
}

bool VersionCheck::mayWriteStamp(bool rowPresent)
{
    const QString privilege = rowPresent ? QStringLiteral("UPDATE") : QStringLiteral("INSERT");
    db::Query allowed(m_ctx.data.ADO_DB,
                      QStringLiteral("select case when has_table_privilege('accounts_dep.ver', "
                                     "'%1') then 1 else 0 end as allowed")
                          .arg(privilege));
    allowed.open();
    return allowed.integer(QStringLiteral("allowed")) == 1;
}

void VersionCheck::compareStamps()
{
    const BuildStamp own = m_ctx.stamp;
    const Stamp stored = readStamp();
    // Only the account that stamps releases may write the table; any other
    // account's session compares without writing.
    if (own.isNewerThan({stored.date, stored.time}) && mayWriteStamp(stored.present)) {
        // The table holds one row: the first one is edited, or created when missing.
        db::Command write(
            m_ctx.data.ADO_DB,
            stored.present ? QStringLiteral("update accounts_dep.ver set d=:d, t=:t where ctid = "
                                            "(select ctid from accounts_dep.ver limit 1)")
                           : QStringLiteral("insert into accounts_dep.ver(d, t) values (:d, :t)"));
        write.setParam(QStringLiteral("d"), own.date);
        write.setParam(QStringLiteral("t"), own.time);
        write.execute();
    }
    const Stamp current = readStamp();
    ver.close();
    if (BuildStamp{current.date, current.time}.isNewerThan(own)) {
        if (m_startExitTimer)
            m_startExitTimer();
        m_ctx.messages.showError(QStringLiteral(
            "Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        m_ctx.lifetime.terminate();
    }
}
