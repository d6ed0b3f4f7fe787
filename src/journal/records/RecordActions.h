#pragma once

#include "RecordLock.h"
#include "db/Command.h"
#include "db/Query.h"

#include <QDate>

class DataModule;
class MessageService;
class TimesheetStore;

// Accepting and deleting the current record of a shift query.
class RecordActions {
public:
    RecordActions(DataModule& data, MessageService& messages, TimesheetStore& timesheet);

    // Refuses, with a message, a record without material consumption. The
    // materials are counted with the record held, so that none can go between
    // the count and the acceptance.
    void accept(db::Query& shiftQuery);
    // Asks first; never deletes a record accepted in the meantime by another
    // client. The record's day cell is recounted in the same unit of work.
    void remove(db::Query& shiftQuery, int shift, const QDate& journalDate);

    db::Query smena_gds_use_cnt;
    db::Command smena_accept_row;

private:
    enum class Acceptance { Accepted, NoMaterials, AlreadyGone };
    Acceptance acceptHeld(int id);
    struct DayCell {
        int workerId = 0;
        int shift = 0;
        QDate date;
    };
    void deleteWithItsDay(int id, DayCell shown);

    DataModule& m_data;
    RecordLock m_lock;
    db::Query m_cell;
    MessageService& m_messages;
    TimesheetStore& m_timesheet;
};
