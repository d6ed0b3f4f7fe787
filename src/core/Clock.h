/*
 * An abstract source of the current moment. The real clock reads the system time, and the manual
 * one returns whatever it was last given.
 */
#pragma once

#include <QDate>
#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // today() derives the date from now(), so a subclass only overrides now().
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that shows whatever it was set to.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    // The next now() and today() calls return the new value.
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};
