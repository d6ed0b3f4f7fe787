#pragma once

#include "db/Query.h"
#include "records/BrigadeStore.h"

#include <QObject>
#include <functional>

class MessageService;

// The members a record's output is divided between, and the division itself.
class Brigade : public QObject {
    Q_OBJECT
public:
    Brigade(db::Connection& connection, MessageService& messages, QObject* parent = nullptr);

    // Lists the members of the record.
    void openFor(int recordId);
    // Empties the list until the next record.
    void closeList();
    // Reads the list again when it is shown.
    void refresh();

    // Attaches a person; a failure is told and the list is read again anyway.
    void addMember(int recordId, qlonglong personId);
    // Removes the member on the list's current row; never a material line.
    void removeCurrentMember(int recordId);
    // When the record's own worker is left out of the brigade, asks whether his
    // output is meant to go to the others. False when the operator says no.
    bool confirmDivision(int recordId);
    // Has the server divide the record's output; a failure is told.
    void divide(int recordId);

    db::Query fio_smena_gds;

private:
    // Shows a refusal; any failure but a lost connection reads as one plain
    // message, a lost connection goes on to the error display.
    void write(const std::function<WriteRefusal()>& action);

    BrigadeStore m_store;
    MessageService& m_messages;
};
