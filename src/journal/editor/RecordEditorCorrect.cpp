// The record editor's correction of an accepted record.
#include "Brigade.h"
#include "BrigadeSharePanel.h"
#include "RecordEditor.h"
#include "RecordHistory.h"
#include "RequisitionLink.h"
#include "core/AppContext.h"
#include "core/MessageService.h"
#include "journal/JournalWindow.h"
#include "records/RecordStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString notAccepted =
    QStringLiteral("Исправляют только принятые записи. Непринятую запись изменяют кнопкой "
                   "«Изменить».");
const QString goneMeanwhile = QStringLiteral("Этой записи уже нет: её удалил другой оператор.");
const QString changedMeanwhile = QStringLiteral(
    "Запись изменил другой оператор после того, как журнал её показал: журнал обновлён. "
    "Проверьте запись и исправьте её снова.");
const QString reasonMissing =
    QStringLiteral("Укажите причину исправления: без неё исправление не сохраняется.");
const QString carryQuestion = QStringLiteral(
    "У записи есть расход ТМЦ или бригада. Перенести их в исправление?\n\n«Да» — они перейдут "
    "к исправлению, «Нет» — останутся за исходной записью.");
} // namespace

void RecordEditor::setReasonVisible(bool visible)
{
    LabelReason->setVisible(visible);
    EditReason->setVisible(visible);
    EditReason->clear();
}

bool RecordEditor::prepareCorrect()
{
    db::Query& row = m_journal.CurrentShiftQuery();
    if (row.isEmpty())
        return false;
    const int recordId = row.integer(QStringLiteral("id"));
    // What the journal showed is a hint: the correction starts from the record
    // as the server holds it, and says so when the two differ.
    std::optional<CorrectionBasis> basis = m_store->correctionBasis(recordId);
    if (!basis) {
        m_ctx.messages.showError(goneMeanwhile);
        row.reopen();
        return false;
    }
    if (!basis->accepted) {
        m_ctx.messages.showError(notAccepted);
        return false;
    }
    if (!sameSavedValues(basis->values, savedValuesOf(row))) {
        m_ctx.messages.showError(changedMeanwhile);
        row.reopen();
        row.locate(QStringLiteral("id"), recordId);
        return false;
    }
    setAreasFor(EditorMode::Correct);
    setWindowTitle(QStringLiteral("Исправление принятой позиции"));
    Mode = EditorMode::Correct;
    m_seen.reset();
    m_correction = std::move(basis);
    m_brigade->closeList();
    fillFromJournalRow();
    History->load(RecordId);
    // From the view the link still lists the record's own requisition.
    m_link->close();
    m_link->openForChange(qRound64(row.number(QStringLiteral("id_doc"))),
                          qRound64(row.number(QStringLiteral("id_doc_item"))));
    openMaterials(RecordId);
    m_brigade->openFor(RecordId);
    BrigadeShares->showRecord(RecordId);
    EditReason->setFocus();
    return true;
}

void RecordEditor::openCorrect()
{
    if (!prepareCorrect())
        return;
    m_journal.showModalChild(*this);
    returnToRecord();
}

void RecordEditor::ButtonCorrectClick()
{
    // The view turns into the correction of the same record, in place; when
    // it cannot, the view stays as it was.
    prepareCorrect();
}

void RecordEditor::saveCorrection(const RecordValues& values)
{
    const QString reason = EditReason->text().trimmed();
    if (reason.isEmpty()) {
        m_ctx.messages.showError(reasonMissing);
        EditReason->setFocus();
        return;
    }
    const bool carry = m_correction->hasParts &&
                       m_ctx.messages.askQuestion(carryQuestion, QStringLiteral("Исправление"));
    const CorrectionOutcome outcome =
        m_store->correct(RecordId, m_correction->version, reason, values, carry);
    if (outcome.refusal) {
        m_ctx.messages.showError(*outcome.refusal);
        return;
    }
    // Back in the journal on the corrected record.
    RecordId = outcome.correctionId;
    m_correction.reset();
    db::Query& journal = m_journal.CurrentShiftQuery();
    journal.reopen();
    journal.locate(QStringLiteral("id"), RecordId);
    accept();
}
