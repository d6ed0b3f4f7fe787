/*
 * Tells Saturdays and Sundays apart from weekdays.
 */
#pragma once

#include <QDate>

inline bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}
