/*
 * Makes the record editor's material and brigade writes through MaterialStore and BrigadeStore,
 * which return a WriteRefusal instead of executing SQL here. The queries only pick lots, lines and
 * members, and each is closed before the store writes. Each store result passes through refused,
 * which shows any refusal and reports whether there was one. In divide, that report stops the
 * remaining steps.
 */
#include "EditorWrites.h"

#include "core/DataModule.h"
#include "core/MessageService.h"
#include "editor/FieldRules.h"
#include "records/EditorSql.h"

#include <cmath>

EditorWrites::EditorWrites(DataModule& data, MessageService& messages)
    : m_messages(messages)
    , m_lots(data.ADO_DB, editor_sql::lots())
    , m_materials(data.ADO_DB, editor_sql::materials())
    , m_members(data.ADO_DB, editor_sql::brigade())
    , m_materialStore(data.ADO_DB)
    , m_brigadeStore(data.ADO_DB)
{
}

// WriteRefusal is tested as an optional: it is shown only when it holds a message.
bool EditorWrites::refused(const WriteRefusal& refusal)
{
    if (refusal)
        m_messages.showError(*refusal);
    return refusal.has_value();
}

void EditorWrites::addMaterial(int recordId, int goodsId, double amount)
{
    // The material dialog: the goods chosen, its lots listed, the first one
    // current, the consumption typed and checked against that lot, written.
    m_lots.close();
    m_lots.setParam(QStringLiteral("id_gds"), goodsId);
    m_lots.setParam(QStringLiteral("id_smena"), recordId);
    m_lots.open();
    // An empty lot list gives a remainder of 0, which the consumption check then judges.
    const double remainder = m_lots.isEmpty() ? 0 : m_lots.number(QStringLiteral("f_cons_qty"));
    // What the lot shows is typed with three decimals, never above it.
    const double consumption = amount == wholeLot ? std::floor(remainder * 1000) / 1000.0 : amount;
    if (const auto refusal = field_rules::consumptionRefusal(consumption, remainder)) {
        m_messages.showError(*refusal);
        return;
    }
    MaterialLine line;
    line.recordId = recordId;
    line.goodsId = goodsId;
    line.consumption = consumption;
    // With no lot offered, the line goes to the store without a lot key.
    if (!m_lots.isEmpty())
        line.lotId = qRound64(m_lots.number(QStringLiteral("id")));
    // The lot query is closed before the store writes the line.
    m_lots.close();
    refused(m_materialStore.add(line));
}

void EditorWrites::removeMaterial(int recordId, int pick)
{
    m_materials.close();
    m_materials.setParam(QStringLiteral("id_smena"), recordId);
    m_materials.open();
    if (m_materials.isEmpty())
        return;
    // Rows are counted from 1, so the pick is reduced modulo the line count and shifted by one.
    m_materials.goToRow(1 + pick % m_materials.rowCount());
    const int line = m_materials.integer(QStringLiteral("id"));
    // The line's key is read before the query is closed, and then the store removes it.
    m_materials.close();
    refused(m_materialStore.remove(recordId, line));
}

void EditorWrites::divide(int recordId, const QList<int>& personIds, int dropPick)
{
    // Members are added one by one, and the first refusal ends the division there.
    for (int person : personIds) {
        if (refused(m_brigadeStore.addMember(recordId, person)))
            return;
    }
    if (dropPick >= 0) {
        m_members.close();
        m_members.setParam(QStringLiteral("s_id"), recordId);
        m_members.open();
        if (!m_members.isEmpty()) {
            // Pick 5 over 2 members gives 5 % 2 = 1, so row 2.
            m_members.goToRow(1 + dropPick % m_members.rowCount());
            const qlonglong member = qRound64(m_members.number(QStringLiteral("id")));
            m_members.close();
            if (refused(m_brigadeStore.removeMember(recordId, member)))
                return;
        }
    }
    // The editor asks before a division that leaves out the record's own
    // worker; the operator's answer is all that matters here.
    if (m_brigadeStore.divisionLeavesOutOwnWorker(recordId) &&
        !m_messages.askQuestion(QString(), QString()))
        return;
    // The division is made only after the store's check, and the operator's answer when asked.
    refused(m_brigadeStore.divide(recordId));
}
