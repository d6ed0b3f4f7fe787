#pragma once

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

    // Refuses, with a message, a record without material consumption.
    void accept(db::Query& shiftQuery);
    // Asks first; never deletes a record accepted in the meantime by another client.
    void remove(db::Query& shiftQuery, int shift, const QDate& journalDate);

    db::Query smena_gds_use_cnt;
    db::Command smena_accept_row;

private:
    DataModule& m_data;
    MessageService& m_messages;
    TimesheetStore& m_timesheet;
};
