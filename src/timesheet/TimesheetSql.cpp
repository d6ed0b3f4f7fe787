/*
 * Builds the statement texts the timesheet store runs against accounts_dep.h_tabel and
 * accounts_dep.smena. Each value goes straight into the text as a decimal number, or as a date
 * parsed back with to_date in the DD.MM.YYYY form. A month row of h_tabel is keyed by worker,
 * shift, month and year and has one column per day, d1 to d31, so a day's cell is reached by
 * building its column name. The two lock texts call server functions in piecework_audit and return
 * their result as the column "locked".
 */
#include "TimesheetSql.h"

#include "rules/NumberFormat.h"

namespace timesheet_sql {

namespace {
QString n(int value)
{
    return QString::number(value);
}
// The one where clause naming a month row; countRow and updateDay share it, so the update touches
// the same row the count found.
QString rowKey(int workerId, int shift, int month, int year)
{
    return QStringLiteral(" where w_id=") + n(workerId) + QStringLiteral(" and smena=") + n(shift) +
           QStringLiteral(" and month=") + n(month) + QStringLiteral(" and year=") + n(year);
}
} // namespace

QString countRow(int workerId, int shift, int month, int year)
{
    return QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel") +
           rowKey(workerId, shift, month, year);
}

QString sumDay(int workerId, int shift, const QDate& date)
{
    // The group by makes the result empty, not a single null row, when the day has no records; the
    // caller reads empty as zero.
    return QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=") +
           n(workerId) + QStringLiteral(" and smena=") + n(shift) +
           QStringLiteral(" and data=to_date('") + rules::formatDate(date) +
           QStringLiteral("', 'DD.MM.YYYY') group by w_id, smena, data");
}

QString updateDay(int workerId, int shift, int month, int year, int day, int hours)
{
    // The day picks the column: day 7 with 5 hours gives "set d7=5".
    return QStringLiteral("update accounts_dep.h_tabel set d") + n(day) + u'=' + n(hours) +
           rowKey(workerId, shift, month, year);
}

QString insertDay(int workerId, int shift, int month, int year, int day, int hours)
{
    // Only the posted day's column is named in the insert; the other day columns are left out.
    return QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d") + n(day) +
           QStringLiteral(") values(") + n(shift) + QStringLiteral(", ") + n(workerId) +
           QStringLiteral(", ") + n(month) + QStringLiteral(", ") + n(year) + QStringLiteral(", ") +
           n(hours) + u')';
}

QString lockMonth(int month, int year, bool alone)
{
    // The server function takes the year before the month. `alone` picks the last argument: true
    // for a rebuild, false for a post.
    return QStringLiteral("select piecework_audit.lock_timesheet_month(") + n(year) +
           QStringLiteral(", ") + n(month) +
           (alone ? QStringLiteral(", true)") : QStringLiteral(", false)")) +
           QStringLiteral(" as locked");
}

QString lockRow(int workerId, int shift, int month, int year)
{
    // Held until the transaction ends; two clients posting the same
    // worker, shift and month take turns between count and insert.
    return QStringLiteral("select piecework_audit.lock_timesheet_row(") + n(workerId) +
           QStringLiteral(", ") + n(shift) + QStringLiteral(", ") + n(month) +
           QStringLiteral(", ") + n(year) + QStringLiteral(") as locked");
}

QString deleteMonth(int month, int year)
{
    return QStringLiteral("delete from accounts_dep.h_tabel where month=") + n(month) +
           QStringLiteral(" and year=") + n(year);
}

QString dayTotals(const QDate& date)
{
    // Rows with no worker or no shift are left out, so each returned pair can key a month row.
    return QStringLiteral("select smena, w_id, sum(time) as tim from accounts_dep.smena "
                          "where data=to_date('") +
           rules::formatDate(date) +
           QStringLiteral("', 'DD.MM.YYYY') and w_id is not null and smena is not null "
                          "group by smena, w_id");
}

QString insertMonth(const MonthRows& rows, int month, int year)
{
    QString sql = QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year");
    // All 31 day columns are listed, so each entry of rows must hold exactly 31 hours;
    // RebuildMonth resizes each to 31.
    for (int day = 1; day <= 31; ++day)
        sql += QStringLiteral(", d") + n(day);
    sql += QStringLiteral(") values ");
    bool first = true;
    for (const auto& [key, hours] : rows) {
        sql += first ? QStringLiteral("(") : QStringLiteral(", (");
        first = false;
        // The key is (worker, shift), but the columns go shift then worker, so key.second comes
        // first: key (12, 2) for month 3 of 2024 starts "(2, 12, 3, 2024".
        sql += n(key.second) + QStringLiteral(", ") + n(key.first) + QStringLiteral(", ") +
               n(month) + QStringLiteral(", ") + n(year);
        for (int value : hours)
            sql += QStringLiteral(", ") + n(value);
        sql += u')';
    }
    // With an empty map the text ends in "values " and is not a complete insert; RebuildMonth
    // calls this only when rows is not empty.
    return sql;
}

} // namespace timesheet_sql
