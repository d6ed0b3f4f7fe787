#pragma once

#include <QDate>
#include <functional>

class DataModule;

// Keeps the hour timesheet (accounts_dep.h_tabel) in step with the shift
// records: a day cell holds the sum of the hours of a worker's records of
// that shift and date.
class TimesheetStore {
public:
    struct Progress {
        std::function<void(int)> setMaximum;
        std::function<void(int)> setPosition;
    };

    explicit TimesheetStore(DataModule& data)
        : m_data(data)
    {
    }

    // Writes the day cell after a record was saved, creating the month row
    // when there is none.
    void PostDayHours(int workerId, int shift, const QDate& date);
    // Recounts the day cell after a record was deleted; never creates a row.
    void RecountDayHours(int workerId, int shift, const QDate& date);
    // Rebuilds a whole month from the records, all shifts, in one transaction:
    // a failure leaves the month as it was. `monthDeleted` runs once the old
    // rows are gone, before any new one is written.
    void RebuildMonth(int month, int year, const Progress& progress,
                      const std::function<void()>& monthDeleted = {});

private:
    // Holds the month against a rebuild and the cell against other posts
    // until the transaction ends.
    void lockCell(int workerId, int shift, int month, int year);
    int dayHours(int workerId, int shift, const QDate& date);

    DataModule& m_data;
};
