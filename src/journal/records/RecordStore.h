#pragma once

#include "db/Command.h"
#include "db/Query.h"

#include <QDate>

class DataModule;
class TimesheetStore;

// What a save writes into a shift record.
struct RecordValues {
    int w_id = 0;
    int i_id = 0;
    int o_id = 0;
    double rate = 0;
    double quantity = 0;
    int rejects = 0;
    int hours = 0;
    QDate date;
    int shift = 1;
    QDate today; // vvod: the day the record was entered
    qlonglong idDoc = 0;
    qlonglong idDocItem = 0;
};

// Writes shift records together with their day cells of the hour timesheet:
// the row and its cells are one unit, written whole or not at all.
class RecordStore {
public:
    RecordStore(DataModule& data, TimesheetStore& timesheet);

    // Inserts the record and posts its day; returns the key of this very row.
    [[nodiscard]] int insert(const RecordValues& values);
    // Rewrites the record and posts its day; when the record moved to another
    // worker, shift or date, the day it left is recounted too. False, with
    // nothing written, when the record has been accepted in the meantime.
    [[nodiscard]] bool update(int id, const RecordValues& values);

    db::Command SmenaIU;

private:
    void bind(const RecordValues& values);
    void closeTimesheetViews();

    DataModule& m_data;
    TimesheetStore& m_timesheet;
    db::Query m_cell;
};
