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
QString lockRow(int workerId, int shift, int month, int year);
QString deleteMonth(int month, int year);
QString dayTotals(const QDate& date);

// One month row per (worker, shift): the hours of days 1 to 31.
using MonthRows = std::map<std::pair<int, int>, std::vector<int>>;
QString insertMonth(const MonthRows& rows, int month, int year);

} // namespace timesheet_sql
