#pragma once

#include <QDateTime>
#include <QString>

// The moment the program was built: date as YYYYMMDD and time as seconds after midnight.
struct BuildStamp {
    int date = 0;
    int time = 0;

    static BuildStamp fromDateTime(const QDateTime& moment);
    QString text() const { return QString::number(date) + u'.' + QString::number(time); }
    bool isNewerThan(const BuildStamp& other) const
    {
        return date > other.date || (date == other.date && time > other.time);
    }
};

// The stamp fixed when this executable was built.
BuildStamp programBuildStamp();
