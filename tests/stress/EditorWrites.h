#pragma once

#include "db/Query.h"
#include "records/BrigadeStore.h"
#include "records/MaterialStore.h"

#include <QList>

class DataModule;
class MessageService;

// The record editor's material and brigade writes as one operator makes them:
// the material dialog's lots and check, then the material and brigade stores.
// Refusals reach the operator through the message service, as the editor
// shows them; errors are thrown.
class EditorWrites {
public:
    EditorWrites(DataModule& data, MessageService& messages);

    // Adds a material line of `goodsId` from the first lot offered, `amount`
    // typed in the material dialog, or all the lot shows as left when it is
    // wholeLot.
    static constexpr double wholeLot = -1;
    void addMaterial(int recordId, int goodsId, double amount);
    // Removes the material line at `pick` (modulo their number), if any.
    void removeMaterial(int recordId, int pick);
    // Lists `personIds` as the record's brigade, removes the member at
    // `dropPick` when it is not negative, and divides the record's output.
    void divide(int recordId, const QList<int>& personIds, int dropPick);

private:
    // Shows the refusal; true when there was one.
    bool refused(const WriteRefusal& refusal);

    MessageService& m_messages;
    db::Query m_lots;
    db::Query m_materials;
    db::Query m_members;
    MaterialStore m_materialStore;
    BrigadeStore m_brigadeStore;
};
