#pragma once

#include "EditorWrites.h"
#include "db/Query.h"
#include "records/BrigadeStore.h"
#include "records/MaterialStore.h"

class DataModule;
class MessageService;

// The writes as the record editor makes them: the material dialog's lots and
// check, then the material and brigade stores; a refusal is shown as the
// editor shows it.
class StoreEditorWrites : public EditorWrites {
public:
    StoreEditorWrites(DataModule& data, MessageService& messages);

    void addMaterial(int recordId, int goodsId, double amount) override;
    void removeMaterial(int recordId, int pick) override;
    void divide(int recordId, const QList<int>& personIds, int dropPick) override;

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
