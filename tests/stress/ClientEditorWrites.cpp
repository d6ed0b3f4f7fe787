/*
 * Makes the material and brigade writes as the record editor does, binding its own SQL statements
 * to a db::Command and working the brigade through a Brigade object. A material is added from the
 * first lot offered for the goods and record, after the consumption check. Lines and members are
 * picked by index modulo their count. Refusals go to the message service and stop the action.
 */
#include "ClientEditorWrites.h"

#include "core/DataModule.h"
#include "core/MessageService.h"
#include "editor/Brigade.h"
#include "editor/EditorSql.h"
#include "editor/FieldRules.h"

#include <cmath>

ClientEditorWrites::ClientEditorWrites(DataModule& data, MessageService& messages)
    : m_messages(messages)
    , m_lots(data.ADO_DB, editor_sql::lots())
    , m_materials(data.ADO_DB, editor_sql::materials())
    , m_write(data.ADO_DB)
    , m_brigade(std::make_unique<Brigade>(data.ADO_DB, messages))
{
}

ClientEditorWrites::~ClientEditorWrites() = default;

void ClientEditorWrites::addMaterial(int recordId, int goodsId, double amount)
{
    // The material dialog: the goods chosen, its lots listed, the first one
    // current, the consumption typed, checked against that lot, written.
    m_lots.close();
    m_lots.setParam(QStringLiteral("id_gds"), goodsId);
    m_lots.setParam(QStringLiteral("id_smena"), recordId);
    m_lots.open();
    // With no lot offered, the remainder is taken as 0 for the check.
    const double remainder = m_lots.isEmpty() ? 0 : m_lots.number(QStringLiteral("f_cons_qty"));
    // What the lot shows is typed with three decimals, never above it.
    const double consumption = amount == wholeLot ? std::floor(remainder * 1000) / 1000.0 : amount;
    // A refused consumption is shown and nothing is written.
    if (const auto refusal = field_rules::consumptionRefusal(consumption, remainder)) {
        m_messages.showError(*refusal);
        return;
    }
    m_write.setSql(editor_sql::insertMaterial());
    m_write.setParam(QStringLiteral("id_smena"), recordId);
    m_write.setParam(QStringLiteral("id_gds_use"), goodsId);
    m_write.setParam(QStringLiteral("f_qty_use"), consumption);
    // The lot's key arrives as a number and is rounded to an integer key.
    m_write.setParam(QStringLiteral("id_cons_use"), qRound64(m_lots.number(QStringLiteral("id"))));
    m_write.execute();
    m_lots.close();
}

void ClientEditorWrites::removeMaterial(int recordId, int pick)
{
    m_materials.close();
    m_materials.setParam(QStringLiteral("id_smena"), recordId);
    m_materials.open();
    if (m_materials.isEmpty())
        return;
    // Rows are counted from 1. For example, pick 7 over 3 lines gives 7 % 3 = 1, so row 2.
    m_materials.goToRow(1 + pick % m_materials.rowCount());
    m_write.setSql(editor_sql::deleteMaterial());
    m_write.setParam(QStringLiteral("id"), m_materials.integer(QStringLiteral("id")));
    m_write.execute();
    m_materials.close();
}

void ClientEditorWrites::divide(int recordId, const QList<int>& personIds, int dropPick)
{
    // The list is opened first, because the members are added and removed through it, and the
    // division reads it.
    m_brigade->openFor(recordId);
    for (int person : personIds)
        m_brigade->addMember(recordId, person);
    // A member is dropped only when dropPick is not negative and the list has members.
    if (dropPick >= 0 && !m_brigade->fio_smena_gds.isEmpty()) {
        m_brigade->fio_smena_gds.goToRow(1 + dropPick % m_brigade->fio_smena_gds.rowCount());
        m_brigade->removeCurrentMember(recordId);
    }
    m_brigade->divide(recordId);
    // The list is closed after the division, so the next call opens it fresh.
    m_brigade->closeList();
}
