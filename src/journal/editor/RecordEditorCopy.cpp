// "Копировать": a new record filled from the journal's current one.
#include "CopyNote.h"
#include "FieldRules.h"
#include "PieceRate.h"
#include "RecordEditor.h"
#include "RequisitionLink.h"
#include "core/AppContext.h"
#include "core/MessageService.h"
#include "journal/JournalWindow.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

std::optional<QString> RecordEditor::prepareCopy()
{
    const db::Query& row = m_journal.CurrentShiftQuery();
    if (row.isEmpty())
        return std::nullopt;
    const qlonglong idDoc = qRound64(row.number(QStringLiteral("id_doc")));
    const qlonglong idDocItem = qRound64(row.number(QStringLiteral("id_doc_item")));
    const int workerId = row.integer(QStringLiteral("w_id"));
    const QString workerName = row.text(QStringLiteral("fio")).trimmed();
    const int operationId = row.integer(QStringLiteral("o_id"));
    const int hours = row.integer(QStringLiteral("time"));

    // Add mode, on the journal's date, as "Добавить" opens it.
    prepareAdd();
    const KeptLink kept = m_link->chooseIfOffered(idDoc, idDocItem);
    Edit1->setText(workerName);
    w_id = workerId;
    p_id = 0;
    const bool operationKept = takeOfferedOperation(operationId);
    Edit6->setText(QString::number(hours));
    Edit3->clear();
    Edit4->clear();
    Edit3->setFocus();
    return copyNote({!kept.requisition, !kept.line, !operationKept});
}

bool RecordEditor::takeOfferedOperation(int operationId)
{
    m_offeredOperation.close();
    m_offeredOperation.setParam(QStringLiteral("id"), operationId);
    m_offeredOperation.open();
    const auto closeAfter = qScopeGuard([this] { m_offeredOperation.close(); });
    if (m_offeredOperation.isEmpty()) {
        clearOperation();
        i_id = 0;
        return false;
    }
    i_id = m_offeredOperation.integer(QStringLiteral("i_id"));
    o_id = operationId;
    // A list price, as the operation picker hands it over: the save applies the
    // factors of the journal's shift and of the record's day, as for any new record.
    Price = static_cast<float>(m_offeredOperation.number(QStringLiteral("cena")));
    m_priceFromPicker = true;
    Edit2->setText(
        field_rules::operationText(m_offeredOperation.text(QStringLiteral("marka")),
                                   m_offeredOperation.text(QStringLiteral("vid")),
                                   m_offeredOperation.integer(QStringLiteral("naimen"))));
    showPrice();
    return true;
}

void RecordEditor::openCopy()
{
    const std::optional<QString> note = prepareCopy();
    if (!note)
        return;
    if (!note->isEmpty()) {
        // Said over the editor, once it is on the screen.
        QTimer::singleShot(0, this, [this, text = *note] {
            m_ctx.messages.showNote(text, QStringLiteral("Копирование позиции"));
        });
    }
    m_journal.showModalChild(*this);
    m_journal.CurrentShiftQuery().reopen();
}
