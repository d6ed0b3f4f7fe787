/*
 * Writes the hour timesheet through queries owned by the shared DataModule: Control for reads and
 * locks, H_Tabel_ins for writes, DelSmena for the month's delete. A post or a recount locks the
 * month shared and then the cell, sums the day's shift records and writes the cell. A rebuild
 * locks the month alone, deletes it and writes it again from per-day totals. Each public call
 * opens one db::Transaction and commits only at its end, so the locks taken inside hold until
 * then.
 */
#include "TimesheetStore.h"

#include "TimesheetSql.h"
#include "core/DataModule.h"
#include "db/Transaction.h"

int TimesheetStore::dayHours(int workerId, int shift, const QDate& date)
{
    db::Query& control = m_data.Control;
    // Control is reused by every step in this class, so it is closed before each new text is set.
    control.close();
    control.setSql(timesheet_sql::sumDay(workerId, shift, date));
    control.open();
    // A day with no records gives no row at all, which reads as 0 hours.
    const int hours = control.isEmpty() ? 0 : control.integer(QStringLiteral("tim"));
    control.close();
    return hours;
}

void TimesheetStore::lockCell(int workerId, int shift, int month, int year)
{
    db::Query& control = m_data.Control;
    control.close();
    // The month is locked shared before the row, so while a rebuild holds the month alone a post
    // waits before it touches the row.
    control.setSql(timesheet_sql::lockMonth(month, year, false));
    control.open();
    control.close();
    control.setSql(timesheet_sql::lockRow(workerId, shift, month, year));
    control.open();
    control.close();
}

void TimesheetStore::PostDayHours(int workerId, int shift, const QDate& date)
{
    const int month = date.month();
    const int year = date.year();
    db::Transaction transaction(m_data.ADO_DB);
    lockCell(workerId, shift, month, year);
    db::Query& control = m_data.Control;
    control.setSql(timesheet_sql::countRow(workerId, shift, month, year));
    control.open();
    // The count is read under the row lock, so a second post of the same cell sees the row the
    // first one inserted and updates it instead of inserting a second row.
    const int rows = control.integer(QStringLiteral("cnt"));
    control.close();

    // The cell gets the whole day's sum, not just the saved record's hours: records of 5 and 3
    // hours write 8.
    const int hours = dayHours(workerId, shift, date);
    m_data.H_Tabel_ins.setSql(
        rows != 0 ? timesheet_sql::updateDay(workerId, shift, month, year, date.day(), hours)
                  : timesheet_sql::insertDay(workerId, shift, month, year, date.day(), hours));
    m_data.H_Tabel_ins.execute();
    transaction.commit();
}

void TimesheetStore::RecountDayHours(int workerId, int shift, const QDate& date)
{
    // The day is summed only once no rebuild of the month and no other post of
    // the cell is under way: an update that had waited for either would write
    // a sum read before it, or miss the row a rebuild wrote anew.
    db::Transaction transaction(m_data.ADO_DB);
    lockCell(workerId, shift, date.month(), date.year());
    const int hours = dayHours(workerId, shift, date);
    m_data.H_Tabel_ins.setSql(
        timesheet_sql::updateDay(workerId, shift, date.month(), date.year(), date.day(), hours));
    m_data.H_Tabel_ins.execute();
    transaction.commit();
}

void TimesheetStore::RebuildMonth(int month, int year, const Progress& progress,
                                  const std::function<void()>& monthDeleted)
{
    db::Transaction transaction(m_data.ADO_DB);
    db::Query& lock = m_data.Control;
    lock.close();
    // Taken alone, this waits for every post holding the month shared and keeps new ones out until
    // commit.
    lock.setSql(timesheet_sql::lockMonth(month, year, true));
    lock.open();
    lock.close();
    m_data.DelSmena.setSql(timesheet_sql::deleteMonth(month, year));
    m_data.DelSmena.execute();
    // Runs inside the still open transaction, after the delete and before any insert.
    if (monthDeleted)
        monthDeleted();

    const int days = QDate(year, month, 1).daysInMonth();
    if (progress.setMaximum)
        progress.setMaximum(days);
    if (progress.setPosition)
        progress.setPosition(1);

    // One read per day, one write for the month: the round trips do not grow
    // with the number of workers.
    timesheet_sql::MonthRows rows;
    db::Query& control = m_data.Control;
    for (int day = 1; day <= days; ++day) {
        control.close();
        control.setSql(timesheet_sql::dayTotals(QDate(year, month, day)));
        control.open();
        if (control.first()) {
            do {
                const std::pair key{control.integer(QStringLiteral("w_id")),
                                    control.integer(QStringLiteral("smena"))};
                auto& hours = rows[key];
                // A pair first seen on a later day is filled with 31 zeros here, and an existing
                // row keeps its values; days without records and days past the month's end stay 0.
                hours.resize(31, 0);
                hours[day - 1] = control.integer(QStringLiteral("tim"));
            } while (control.next());
        }
        control.close();
        if (progress.setPosition)
            progress.setPosition(day);
    }
    // A month without records writes nothing, and the committed delete leaves the month with no
    // rows.
    if (!rows.empty()) {
        m_data.H_Tabel_ins.setSql(timesheet_sql::insertMonth(rows, month, year));
        m_data.H_Tabel_ins.execute();
    }
    transaction.commit();
}
