/*
 * Rebuilds one month of h_tabel from the smena records. It deletes the month's rows, then for each
 * day sums time per shift and worker and writes that sum into the day's d-column. The row for that
 * worker and shift is updated if it exists and inserted otherwise. Every statement runs on its
 * own, with one count and one write per row found.
 */
#include "LiteralRebuild.h"

#include "db/Command.h"
#include "db/Query.h"

#include <QDate>

void literalRebuild(db::Connection& c, int month, int year)
{
    db::Command command(
        c, QStringLiteral("delete from accounts_dep.h_tabel where month=%1 and year=%2")
               .arg(month)
               .arg(year));
    command.execute();
    // Days run up to the month's length, e.g. 29 for February of a leap year, giving columns d1 to
    // d29.
    const int days = QDate(year, month, 1).daysInMonth();
    db::Query dt(c, "select smena, w_id, sum(time) as tim from accounts_dep.smena where data=:data "
                    "group by smena,w_id;");
    for (int i = 1; i <= days; ++i) {
        // The query is closed before its parameter changes and is reopened for each day.
        dt.close();
        dt.setParam("data", QDate(year, month, i));
        dt.open();
        for (int row = 0; row < dt.rowCount(); ++row) {
            // goToRow is given row + 1, counting rows from one.
            dt.goToRow(row + 1);
            const QString w = dt.text("w_id");
            const QString s = dt.text("smena");
            // A null sum is written as 0.
            const QString tim = dt.isNull("tim") ? QStringLiteral("0") : dt.text("tim");
            db::Query count(c, QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel "
                                              "h_tabel where w_id=%1 and smena=%2 and month=%3 and "
                                              "year=%4")
                                   .arg(w, s)
                                   .arg(month)
                                   .arg(year));
            count.open();
            // The first day that finds a worker and shift inserts their row; later days find that
            // row and only set their own column.
            if (count.integer("cnt") != 0) {
                command.setSql(
                    QStringLiteral("update accounts_dep.h_tabel set d%1='%2' where w_id=%3 "
                                   "and smena=%4 and month=%5 and year=%6")
                        .arg(i)
                        .arg(tim, w, s)
                        .arg(month)
                        .arg(year));
            } else {
                command.setSql(
                    QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, "
                                   "year, d%1) values(%2, %3, %4, %5, %6)")
                        .arg(i)
                        .arg(s, w)
                        .arg(month)
                        .arg(year)
                        .arg(tim));
            }
            command.execute();
        }
    }
}
