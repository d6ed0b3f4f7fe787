#include "RecordStore.h"

#include "EditorSql.h"
#include "core/DataModule.h"
#include "db/Transaction.h"
#include "timesheet/TimesheetStore.h"

#include <tuple>

RecordStore::RecordStore(DataModule& data, TimesheetStore& timesheet)
    : SmenaIU(data.ADO_DB)
    , m_data(data)
    , m_timesheet(timesheet)
    , m_cell(data.ADO_DB, editor_sql::recordCell())
{
}

void RecordStore::bind(const RecordValues& values)
{
    SmenaIU.setParam(QStringLiteral("w_id"), values.w_id);
    SmenaIU.setParam(QStringLiteral("i_id"), values.i_id);
    SmenaIU.setParam(QStringLiteral("o_id"), values.o_id);
    SmenaIU.setParam(QStringLiteral("cena"), values.rate);
    SmenaIU.setParam(QStringLiteral("kol_vo"), values.quantity);
    SmenaIU.setParam(QStringLiteral("brak"), values.rejects);
    SmenaIU.setParam(QStringLiteral("data"), values.date);
    SmenaIU.setParam(QStringLiteral("smena"), values.shift);
    SmenaIU.setParam(QStringLiteral("time"), values.hours);
    SmenaIU.setParam(QStringLiteral("vvod"), values.today);
    SmenaIU.setParam(QStringLiteral("id_doc"), values.idDoc);
    SmenaIU.setParam(QStringLiteral("id_doc_item"), values.idDocItem);
}

void RecordStore::closeTimesheetViews()
{
    // The hour timesheet window reads its rows afresh next time.
    for (int shift = 1; shift <= 3; ++shift)
        m_data.hTabel(shift).close();
}

int RecordStore::insert(const RecordValues& values)
{
    db::Transaction transaction(m_data.ADO_DB);
    SmenaIU.setSql(editor_sql::insertRecord());
    bind(values);
    const int id = SmenaIU.insertReturningKey().toInt();
    closeTimesheetViews();
    m_timesheet.PostDayHours(values.w_id, values.shift, values.date);
    transaction.commit();
    return id;
}

bool RecordStore::update(int id, const RecordValues& values)
{
    db::Transaction transaction(m_data.ADO_DB);
    m_cell.close();
    m_cell.setParam(QStringLiteral("id"), id);
    m_cell.open();
    const bool found = !m_cell.isEmpty();
    const int oldWorker = m_cell.integer(QStringLiteral("w_id"));
    const int oldShift = m_cell.integer(QStringLiteral("smena"));
    const QDate oldDate = m_cell.date(QStringLiteral("data"));
    m_cell.close();

    SmenaIU.setSql(editor_sql::updateRecord());
    bind(values);
    SmenaIU.setParam(QStringLiteral("id"), id);
    if (!found || SmenaIU.execute() == 0)
        return false;
    closeTimesheetViews();
    // A record moved elsewhere leaves its old cell to be recounted. Cells are
    // taken in one order by everybody, worker, shift and date, so that two
    // operators moving records between the same two days never wait for each other.
    const auto newCell = std::tuple(values.w_id, values.shift, values.date);
    const auto oldCell = std::tuple(oldWorker, oldShift, oldDate);
    if (oldCell < newCell)
        m_timesheet.RecountDayHours(oldWorker, oldShift, oldDate);
    m_timesheet.PostDayHours(values.w_id, values.shift, values.date);
    if (newCell < oldCell)
        m_timesheet.RecountDayHours(oldWorker, oldShift, oldDate);
    transaction.commit();
    return true;
}
