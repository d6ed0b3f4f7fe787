// The record editor's save and the handlers of its material and brigade areas.
#include "Brigade.h"
#include "BrigadeSharePanel.h"
#include "FieldRules.h"
#include "LookupCombo.h"
#include "MaterialDialog.h"
#include "PieceRate.h"
#include "RecordEditor.h"
#include "RecordHistory.h"
#include "RequisitionLink.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ErrorGuard.h"
#include "core/MessageService.h"
#include "journal/DayOff.h"
#include "journal/JournalWindow.h"
#include "records/EditorSql.h"
#include "records/RecordStore.h"
#include "records/WriteRefusal.h"
#include "refbooks/WorkerListWindow.h"
#include "rules/FieldNumber.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
const QString incomplete = QStringLiteral("Все поля должны быть заполнены!");
} // namespace

void RecordEditor::Button1Click()
{
    const QString quantityText = Edit3->text().trimmed();
    const QString rejectsText = Edit4->text().trimmed();
    const QString hoursText = Edit6->text().trimmed();
    // The three number fields and the name and operation fields are trimmed before the emptiness
    // check. The combos are checked by their current text only.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty() ||
        quantityText.isEmpty() || rejectsText.isEmpty() || hoursText.isEmpty() ||
        LCB_id_doc_item->currentText().isEmpty() || LCB_id_doc->currentText().isEmpty()) {
        m_ctx.messages.showError(incomplete);
        return;
    }

    RecordValues values;
    values.idDoc = LCB_id_doc->keyNumber();
    values.idDocItem = LCB_id_doc_item->keyNumber();
    // All three fields are read before any message is shown. Only the first refusal, in the order
    // quantity, rejects, hours, is reported, and the save then stops.
    const field_number::Reading quantity =
        field_number::readDecimal(quantityText, QStringLiteral("Кол-во"), field_rules::maxQuantity);
    const field_number::Reading rejects =
        field_number::readWhole(rejectsText, QStringLiteral("Брак"), field_rules::maxQuantity);
    const field_number::Reading hours =
        field_number::readWhole(hoursText, QStringLiteral("Время"), field_rules::maxHours);
    for (const field_number::Reading& reading : {quantity, rejects, hours}) {
        if (reading.refusal) {
            m_ctx.messages.showError(*reading.refusal);
            return;
        }
    }
    values.quantity = quantity.value;
    // The whole readings are narrowed to int. Their range was already bounded by the maximum
    // passed to readWhole.
    values.rejects = static_cast<int>(rejects.value);
    values.hours = static_cast<int>(hours.value);
    // requiredQuantity is 0 when no requisition line is chosen, so the rule then gets 0 as the
    // required amount.
    if (const auto refusal = field_rules::quantityRefusal(
            values.quantity, m_link->requiredQuantity(), values.rejects)) {
        m_ctx.messages.showError(*refusal);
        return;
    }
    values.shift = m_journal.CurrentShift;
    values.date = DTimeP->date();
    // Whether the record falls on a day off depends on its own date, the journal's date and the
    // journal's CBox1 check box.
    const bool dayOff =
        day_off::recordOnDayOff(values.date, m_journal.journalDate(), m_journal.CBox1->isChecked());
    // m_priceFromPicker marks Price as a list price, as takeOfferedOperation sets it, so savedRate
    // can apply the shift and day-off factors to it.
    values.rate = piece_rate::savedRate(Price, m_priceFromPicker, dayOff, values.shift);
    values.w_id = w_id;
    values.i_id = i_id;
    values.o_id = o_id;
    values.today = m_ctx.clock.today();

    if (Mode == EditorMode::Correct) {
        saveCorrection(values);
        return;
    }
    // Only an Add with no id yet inserts. Once the insert sets RecordId, showSaved also disables
    // Button1, so this branch cannot run twice for one record.
    const bool inserting = Mode == EditorMode::Add && RecordId == 0;
    if (inserting) {
        // The record id is set only once the record and its day are written.
        RecordId = m_store->insert(values);
        showSaved();
        // The record stands whatever fails from here on: the editor keeps
        // showing it as saved and says what went wrong afterwards.
        try {
            followInsert();
        } catch (...) {
            reportAfterInsert(std::current_exception());
        }
        return;
    }
    // The update compares the server's record with m_seen, the values this editor last saw. It
    // refuses if the record was accepted, deleted or changed meanwhile.
    switch (m_store->update(RecordId, values, m_seen)) {
    case RecordUpdate::Saved:
        break;
    case RecordUpdate::AcceptedOrGone:
        m_ctx.messages.showError(write_refusal::recordAcceptedMeanwhile());
        return;
    case RecordUpdate::ChangedMeanwhile:
        m_ctx.messages.showError(write_refusal::recordChangedMeanwhile());
        return;
    }
    // Keeping the values just written makes the next update compare against this save rather than
    // against older values.
    m_seen = values;
    Button5->setEnabled(true);
    Button6->setEnabled(true);
    db::Query& journal = m_journal.CurrentShiftQuery();
    const int row = journal.rowNumber();
    journal.reopen();
    // The reload drops a sort: back to the record itself; one moved to
    // another date or shift leaves the cursor where it was.
    if (!journal.locate(QStringLiteral("id"), RecordId) && !journal.isEmpty() && row > 0)
        journal.goToRow(row);
    // Last: the journal shows the saved record even when the history cannot be read.
    History->load(RecordId);
}

// Locks the header and Button1 so the inserted record's fields cannot be changed here. It opens
// the material and brigade areas, which need the record id.
void RecordEditor::showSaved()
{
    Label10->setText(QString::number(RecordId));
    GroupBox1->setEnabled(false);
    Button1->setEnabled(false);
    setMaterialsEnabled(true);
    setBrigadeEnabled(true);
}

// Any of these steps may throw; Button1Click catches it after the record is already written.
void RecordEditor::followInsert()
{
    db::Query& journal = m_journal.CurrentShiftQuery();
    journal.reopen();
    journal.locate(QStringLiteral("id"), RecordId);
    openMaterials(RecordId);
    m_brigade->openFor(RecordId);
    BrigadeShares->showRecord(RecordId);
}

// The message gives the new record's id and the error's description. It is logged through the
// guard first, then shown to the operator.
void RecordEditor::reportAfterInsert(const std::exception_ptr& error)
{
    const QString text = QStringLiteral("Позиция записана под номером %1, но после записи "
                                        "произошла ошибка:\n%2")
                             .arg(RecordId)
                             .arg(ErrorGuard::describe(error));
    m_ctx.guard.record(text);
    m_ctx.messages.showError(text);
}

void RecordEditor::Button5Click()
{
    // The dialog works on this record, the operation's i_id and the typed quantity. After it
    // closes, its combo key and Edit7 are reset so the next opening starts empty.
    m_materialDialog->prepare(RecordId, i_id, Edit3->text());
    m_materialDialog->exec();
    m_materialDialog->LCB_id_gds_use->setKey({});
    m_materialDialog->Edit7->setText(QStringLiteral("0"));
    smena_gds_use.reopen();
    m_brigade->refresh();
    // In Add mode the history is not reloaded after a material change.
    if (Mode != EditorMode::Add)
        History->load(RecordId);
}

void RecordEditor::Button6Click()
{
    if (smena_gds_use.isEmpty())
        return;
    // The current row is remembered so the cursor stays near the removed row. If that row no
    // longer exists, for example after removing the last one, the cursor goes to the last row.
    const int row = smena_gds_use.rowNumber();
    if (const WriteRefusal refusal = m_materialDialog->smena_gds_use.remove(
            RecordId, smena_gds_use.integer(QStringLiteral("id")))) {
        m_ctx.messages.showError(*refusal);
        return;
    }
    smena_gds_use.reopen();
    if (!smena_gds_use.isEmpty() && row > 0 && !smena_gds_use.goToRow(row))
        smena_gds_use.last();
    if (Mode != EditorMode::Add)
        History->load(RecordId);
}

void RecordEditor::Button7Click()
{
    const std::optional<WorkerPick> pick = m_workers.pickWorker();
    // Nothing is added when the operator cancels or the pick carries no row.
    if (!pick || !pick->row)
        return;
    m_brigade->addMember(RecordId, pick->row->p_id);
}

void RecordEditor::Button8Click()
{
    m_brigade->removeCurrentMember(RecordId);
}

void RecordEditor::Button9Click()
{
    // Hours or a KTU typed and not yet written count, or nothing is divided.
    if (!BrigadeShares->commitTyped())
        return;
    // The steps run in order: commit the typed values, ask for confirmation, then divide. A
    // failure at any step stops before accept.
    if (!m_brigade->confirmDivision(RecordId))
        return;
    // A refusal the operator can mend (hours missing, the brigade changed
    // meanwhile) keeps the editor open; anything else closes it as before.
    if (m_brigade->divide(RecordId, BrigadeShares->division()) == DivisionOutcome::Refused)
        return;
    accept();
}
