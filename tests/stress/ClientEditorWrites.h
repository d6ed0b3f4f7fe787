#pragma once

#include "EditorWrites.h"
#include "db/Command.h"
#include "db/Query.h"

#include <memory>

class Brigade;
class DataModule;
class MessageService;

// The writes as the record editor makes them today: the material dialog's
// steps over the editor's own statements, and the editor's Brigade.
class ClientEditorWrites : public EditorWrites {
public:
    ClientEditorWrites(DataModule& data, MessageService& messages);
    ~ClientEditorWrites() override;

    void addMaterial(int recordId, int goodsId, double amount) override;
    void removeMaterial(int recordId, int pick) override;
    void divide(int recordId, const QList<int>& personIds, int dropPick) override;

private:
    MessageService& m_messages;
    db::Query m_lots;
    db::Query m_materials;
    db::Command m_write;
    std::unique_ptr<Brigade> m_brigade;
};
