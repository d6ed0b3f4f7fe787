#pragma once

#include "db/Query.h"
#include "refbooks/OperationFilterContext.h"

#include <QObject>

class LookupCombo;

// What of a record's requisition link a copy of it keeps.
struct KeptLink {
    bool requisition = false;
    bool line = false;
};

// The requisition and requisition line of the record in the editor: the two
// lookup lists over the server's views, the line list narrowed on the client
// to the chosen requisition. It is also what the operations list asks about
// the line's product.
class RequisitionLink : public QObject, public OperationFilterContext {
    Q_OBJECT
public:
    explicit RequisitionLink(db::Connection& connection, QWidget* parent);

    // Add mode: every offered requisition, no line yet, nothing chosen.
    void openForAdd();
    // Change mode: the record's requisition and line chosen (0: none).
    void openForChange(qlonglong idDoc, qlonglong idDocItem);
    // After openForAdd: the record's requisition and line chosen, each only
    // while the lists still offer it (a closed requisition offers no line).
    KeptLink chooseIfOffered(qlonglong idDoc, qlonglong idDocItem);
    // View mode: the record's own requisition and line, also when the views
    // no longer offer them.
    void openForView(int recordId);
    // When the editor closes.
    void close();

    // The operator chose a requisition: the lines are narrowed to it, none chosen.
    void requisitionChosen();

    // The quantity the chosen line requires (0: no limit, or no line).
    double requiredQuantity() const;

    bool hasRequisitionOrLine() const override;
    QString lineProductId() const override;

    db::Query v_mnf_requisition;
    db::Query v_mnf_requisition_item;
    LookupCombo* LCB_id_doc;
    LookupCombo* LCB_id_doc_item;

private:
    void narrowLines(const QString& idDocText);
    bool lineChosen() const;
};
