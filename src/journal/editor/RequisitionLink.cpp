/*
 * Pairs a requisition combo with a combo of requisition lines, each over its own prepared query,
 * and keeps the lines query filtered by the chosen requisition's id. The editor opens it in one of
 * three ways: openForAdd with empty keys and no lines, openForChange with a record's ids, or
 * openForView with per-record queries. chooseIfOffered then selects a copied record's ids if the
 * requisition list holds them. requisitionChosen refilters the lines, and the const methods read
 * the chosen line for the save's checks.
 */
#include "RequisitionLink.h"

#include "LookupCombo.h"
#include "records/EditorSql.h"

namespace {
// This filter matches only lines whose id_doc is 0. That hides all lines in add mode but keeps the
// single line of the view query, whose id_doc is 0.
const QString noLines = QStringLiteral("id_doc=0");
}

RequisitionLink::RequisitionLink(db::Connection& connection, QWidget* parent)
    : QObject(parent)
    , v_mnf_requisition(connection, editor_sql::requisitions(), this)
    , v_mnf_requisition_item(connection, editor_sql::requisitionLines(), this)
{
    v_mnf_requisition.setObjectName(QStringLiteral("v_mnf_requisition"));
    v_mnf_requisition_item.setObjectName(QStringLiteral("v_mnf_requisition_item"));
    v_mnf_requisition.setPrepared(true);
    v_mnf_requisition_item.setPrepared(true);
    // Both combos are created with the link's parent; the editor later moves them into its header
    // box.
    LCB_id_doc = new LookupCombo(v_mnf_requisition, QStringLiteral("s_caption"),
                                 QStringLiteral("id"), parent);
    LCB_id_doc->setObjectName(QStringLiteral("LCB_id_doc"));
    LCB_id_doc_item = new LookupCombo(v_mnf_requisition_item, QStringLiteral("s_caption"),
                                      QStringLiteral("id"), parent);
    LCB_id_doc_item->setObjectName(QStringLiteral("LCB_id_doc_item"));
}

void RequisitionLink::narrowLines(const QString& idDocText)
{
    // Straight from one requisition's lines to the other's: the whole list of
    // lines is never shown in between.
    v_mnf_requisition_item.setFilter(idDocText.isEmpty() ? noLines
                                                         : QStringLiteral("id_doc=") + idDocText);
    v_mnf_requisition_item.setFiltered(true);
}

void RequisitionLink::openForAdd()
{
    v_mnf_requisition.setSql(editor_sql::requisitions());
    v_mnf_requisition_item.setSql(editor_sql::requisitionLines());
    LCB_id_doc->setKey({});
    LCB_id_doc_item->setKey({});
    v_mnf_requisition.open();
    narrowLines({});
    v_mnf_requisition_item.open();
}

void RequisitionLink::openForChange(qlonglong idDoc, qlonglong idDocItem)
{
    v_mnf_requisition.setSql(editor_sql::requisitions());
    v_mnf_requisition_item.setSql(editor_sql::requisitionLines());
    // A record without a requisition shows none, and no lines.
    narrowLines(idDoc != 0 ? QString::number(idDoc) : QString());
    LCB_id_doc->setKey(idDoc);
    LCB_id_doc_item->setKey(idDocItem);
    v_mnf_requisition_item.open();
    v_mnf_requisition.open();
}

KeptLink RequisitionLink::chooseIfOffered(qlonglong idDoc, qlonglong idDocItem)
{
    KeptLink kept;
    // A zero id, or one missing from the requisition list, returns the KeptLink untouched.
    // prepareCopy turns the parts that were not kept into its note.
    if (idDoc == 0 || !v_mnf_requisition.locate(QStringLiteral("id"), idDoc))
        return kept;
    kept.requisition = true;
    narrowLines(QString::number(idDoc));
    LCB_id_doc->setKey(idDoc);
    // The line is chosen only when its id is nonzero and found among the lines query's rows.
    if (idDocItem != 0 && v_mnf_requisition_item.locate(QStringLiteral("id"), idDocItem)) {
        kept.line = true;
        LCB_id_doc_item->setKey(idDocItem);
    }
    return kept;
}

void RequisitionLink::openForView(int recordId)
{
    v_mnf_requisition.setSql(editor_sql::viewRequisition());
    v_mnf_requisition.setParam(QStringLiteral("id"), recordId);
    v_mnf_requisition_item.setSql(editor_sql::viewLine());
    v_mnf_requisition_item.setParam(QStringLiteral("id"), recordId);
    narrowLines({}); // the view's line has id_doc 0
    v_mnf_requisition.open();
    v_mnf_requisition_item.open();
    // Each view query is read at row 0 to get its id, which becomes the combo's key.
    LCB_id_doc->setKey(v_mnf_requisition.valueAt(0, v_mnf_requisition.fieldIndex("id")));
    LCB_id_doc_item->setKey(
        v_mnf_requisition_item.valueAt(0, v_mnf_requisition_item.fieldIndex("id")));
}

void RequisitionLink::close()
{
    v_mnf_requisition.close();
    // Closed first, the lines only keep the filter for the next open rather
    // than being narrowed once more just before they go.
    v_mnf_requisition_item.close();
    narrowLines({});
}

void RequisitionLink::requisitionChosen()
{
    narrowLines(v_mnf_requisition.text(QStringLiteral("id")));
    LCB_id_doc_item->setKey({});
}

bool RequisitionLink::lineChosen() const
{
    // A line counts as chosen only when the combo has a non-null key and a current index.
    // requiredQuantity and lineProductId both depend on this.
    return !LCB_id_doc_item->key().isNull() && LCB_id_doc_item->currentIndex() >= 0;
}

double RequisitionLink::requiredQuantity() const
{
    if (!lineChosen())
        return 0;
    // Without a chosen line this returns 0, which Button1Click passes to quantityRefusal.
    return v_mnf_requisition_item.number(QStringLiteral("f_qty"));
}

bool RequisitionLink::hasRequisitionOrLine() const
{
    // The requisition's text is trimmed before the check, while the line's text is checked as it
    // stands.
    return !LCB_id_doc->currentText().trimmed().isEmpty() ||
           !LCB_id_doc_item->currentText().isEmpty();
}

QString RequisitionLink::lineProductId() const
{
    // Only a chosen line names a product; a requisition alone offers none.
    return lineChosen() ? v_mnf_requisition_item.text(QStringLiteral("s_gds_mc")) : QString();
}
