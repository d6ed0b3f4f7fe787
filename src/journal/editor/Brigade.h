#pragma once

#include "db/Query.h"
#include "records/BrigadeStore.h"
#include "rules/BrigadeShares.h"

#include <QObject>
#include <functional>
#include <optional>

class MessageService;

// What a division came to for the editor: divided, or failed as before (the
// editor closes either way), or refused in words the operator can act on: a
// member's hours missing, the brigade changed meanwhile (the editor stays open).
enum class DivisionOutcome { Divided, Failed, Refused };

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

    // The member on the list's current row, if any, and whether his share is
    // still to be divided off (only then may his hours and KTU change).
    bool hasCurrentMember() const;
    bool currentUndivided() const;
    std::optional<int> currentHours() const;
    double currentKtu() const;
    // The way the record's output was divided, as the list read it.
    brigade_shares::Division recordDivision() const;
    // Writes the current member's hours and KTU; a refusal is told. The list
    // is read again on the same row either way. False when nothing was written.
    bool setCurrentShare(int recordId, std::optional<int> hours, double ktu);

    // When the record's own worker is left out of the brigade, asks whether his
    // output is meant to go to the others. False when the operator says no.
    bool confirmDivision(int recordId);
    // Has the server divide the record's output in the chosen way; a failure
    // or refusal is told.
    DivisionOutcome divide(int recordId, brigade_shares::Division division);

    db::Query fio_smena_gds;

private:
    // Shows a refusal; any failure but a lost connection reads as one plain
    // message, a lost connection goes on to the error display. True when written.
    bool write(const std::function<WriteRefusal()>& action);
    // The first member still to divide who has no hours, by name.
    std::optional<QString> memberWithoutHours() const;
    // Reads the list again and comes back to the row it was on.
    void reopenOnRow();

    BrigadeStore m_store;
    MessageService& m_messages;
};
