#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <utility>
#include <vector>

// Statement texts of the hour timesheet. Only integers and dates written
// by the program go into them.
namespace timesheet_sql {

QString countRow(int workerId, int shift, int month, int year);
QString sumDay(int workerId, int shift, const QDate& date);
QString updateDay(int workerId, int shift, int month, int year, int day, int hours);
QString insertDay(int workerId, int shift, int month, int year, int day, int hours);
// The month of the hour timesheet, held until the transaction ends: posts of a
// day share it, a rebuild of the month takes it alone, so a rebuild never runs
// beside a post whose row it cannot see yet. The server's
// accounts_dep.h_tabel__post_day takes the same two locks by the same keys.
QString lockMonth(int month, int year, bool alone);
QString lockRow(int workerId, int shift, int month, int year);
QString deleteMonth(int month, int year);
QString dayTotals(const QDate& date);

// One month row per (worker, shift): the hours of days 1 to 31.
using MonthRows = std::map<std::pair<int, int>, std::vector<int>>;
QString insertMonth(const MonthRows& rows, int month, int year);

} // namespace timesheet_sql
