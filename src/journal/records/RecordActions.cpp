#include "RecordActions.h"

#include "EditorSql.h"

#include "core/DataModule.h"
#include "core/MessageService.h"
#include "db/Transaction.h"
#include "timesheet/TimesheetStore.h"

namespace {
const QString acceptedMark = QStringLiteral("ok");
} // namespace

RecordActions::RecordActions(DataModule& data, MessageService& messages, TimesheetStore& timesheet)
    : smena_gds_use_cnt(data.ADO_DB,
                        QStringLiteral("select count(id) as id_cnt from accounts_dep.smena_gds_use "
                                       "sgu where sgu.id_smena = :id_smena"))
    , smena_accept_row(data.ADO_DB, QStringLiteral("select accounts_dep.smena__accept_row(:id)"))
    , m_data(data)
    , m_lock(data.ADO_DB)
    , m_cell(data.ADO_DB, editor_sql::recordCell())
    , m_messages(messages)
    , m_timesheet(timesheet)
{
    smena_gds_use_cnt.setObjectName(QStringLiteral("smena_gds_use_cnt"));
    smena_gds_use_cnt.setPrepared(true);
    smena_accept_row.setPrepared(true);
    m_cell.setPrepared(true);
}

void RecordActions::accept(db::Query& shiftQuery)
{
    if (shiftQuery.isEmpty())
        return;
    if (shiftQuery.text(QStringLiteral("ok")) == acceptedMark)
        return;
    const int id = shiftQuery.integer(QStringLiteral("id"));
    // Accepted or deleted by another operator meanwhile: the reload shows it.
    if (acceptHeld(id) == Acceptance::NoMaterials) {
        m_messages.showError(QStringLiteral("Не заведен расход ТМЦ!"));
        return;
    }
    // Back to the accepted record itself: the reload drops a sort, so its row
    // number may now belong to another record.
    shiftQuery.reopen();
    shiftQuery.locate(QStringLiteral("id"), id);
}

RecordActions::Acceptance RecordActions::acceptHeld(int id)
{
    db::Transaction transaction(m_data.ADO_DB);
    if (!m_lock.holdUnaccepted(id))
        return Acceptance::AlreadyGone;
    smena_gds_use_cnt.close();
    smena_gds_use_cnt.setParam(QStringLiteral("id_smena"), id);
    smena_gds_use_cnt.open();
    const bool hasMaterials = smena_gds_use_cnt.integer(QStringLiteral("id_cnt")) > 0;
    smena_gds_use_cnt.close();
    if (!hasMaterials)
        return Acceptance::NoMaterials;
    smena_accept_row.setParam(QStringLiteral("id"), id);
    smena_accept_row.execute();
    transaction.commit();
    return Acceptance::Accepted;
}

void RecordActions::remove(db::Query& shiftQuery, int shift, const QDate& journalDate)
{
    if (shiftQuery.text(QStringLiteral("ok")) == acceptedMark)
        return;
    const QString id = shiftQuery.text(QStringLiteral("id"));
    // The loaded row may be stale: another client may have accepted the record
    // since. The statement itself refuses to remove an accepted record.
    m_data.DelSmena.setSql(QStringLiteral("delete from accounts_dep.smena where id=") + id +
                           QStringLiteral(" and ok is distinct from 'ok'"));
    if (id.isEmpty() || shiftQuery.isEmpty())
        return;
    const bool confirmed = m_messages.askDelete(QStringLiteral("Удалить позицию из списка?"));
    if (confirmed) {
        // The day the journal shows for the record, should it be gone already.
        DayCell shown{shiftQuery.integer(QStringLiteral("w_id")), shift,
                      shiftQuery.date(QStringLiteral("data"))};
        if (!shown.date.isValid())
            shown.date = journalDate;
        deleteWithItsDay(id.toInt(), shown);
    }
    shiftQuery.reopen();
    if (!confirmed)
        shiftQuery.locate(QStringLiteral("id"), id.toInt());
}

void RecordActions::deleteWithItsDay(int id, DayCell shown)
{
    // The record's own day as it is now, whatever the journal read, and the
    // recount in the same unit: the cell never keeps hours of a deleted record.
    // Recounting reads the day as it now is: right also when the record was
    // kept because it had been accepted meanwhile, or was gone already.
    db::Transaction unit(m_data.ADO_DB);
    m_cell.close();
    m_cell.setParam(QStringLiteral("id"), id);
    m_cell.open();
    DayCell cell = shown;
    if (!m_cell.isEmpty()) {
        cell = {m_cell.integer(QStringLiteral("w_id")), m_cell.integer(QStringLiteral("smena")),
                m_cell.date(QStringLiteral("data"))};
    }
    m_cell.close();
    m_data.DelSmena.execute();
    m_timesheet.RecountDayHours(cell.workerId, cell.shift, cell.date);
    unit.commit();
}
