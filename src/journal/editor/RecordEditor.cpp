/*
 * A modal dialog over the journal's current shift record, opened in add, change or view mode. Each
 * opener runs its prepare half, which sets the areas through setAreasFor, fills the fields from
 * the journal row or clears them, and opens the requisition link, the materials query and the
 * brigade. The journal then shows the dialog modally, and afterwards it is reloaded or positioned
 * on the record again. The pickers fill w_id, p_id, o_id, i_id and Price, and the operation is
 * cleared together with its price. Handlers run under the context's guard, and every finish,
 * accepted or not, ends in closing.
 */
#include "RecordEditor.h"

#include "RecordHistory.h"

#include "Brigade.h"
#include "BrigadeSharePanel.h"
#include "FieldRules.h"
#include "LookupCombo.h"
#include "MaterialDialog.h"
#include "PieceRate.h"
#include "RequisitionLink.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "db/ScopedQueryView.h"
#include "journal/JournalWindow.h"
#include "records/EditorSql.h"
#include "records/RecordStore.h"
#include "refbooks/OperationsWindow.h"
#include "refbooks/WorkerListWindow.h"
#include "rules/NumberFormat.h"
#include "timesheet/TimesheetStore.h"
#include "ui/GuardedSlot.h"
#include "ui/NumberFields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace {
// A record whose "ok" column holds this text is accepted: prepareChange refuses it, and view mode
// may offer its correction.
const QString acceptedMark = QStringLiteral("ok");

// Whatever the picker ends with, the operations list keeps no editor context.
class FilterContextScope {
public:
    FilterContextScope(OperationsWindow& window, const OperationFilterContext* context)
        : m_window(window)
    {
        m_window.setFilterContext(context);
    }
    // Runs on every exit from Edit2Click, an exception included.
    ~FilterContextScope() { m_window.setFilterContext(nullptr); }
    FilterContextScope(const FilterContextScope&) = delete;
    FilterContextScope& operator=(const FilterContextScope&) = delete;

private:
    OperationsWindow& m_window;
};
} // namespace

// m_timesheet is declared before m_store, so it is built first and m_store's reference to it is
// valid; reordering these members would break that.
RecordEditor::RecordEditor(AppContext& context, JournalWindow& journal, WorkerListWindow& workers,
                           OperationsWindow& operations, QWidget* parent)
    : QDialog(parent)
    , smena_gds_use(context.data.ADO_DB, editor_sql::materials(), this)
    , m_ctx(context)
    , m_journal(journal)
    , m_workers(workers)
    , m_operations(operations)
    , m_timesheet(std::make_unique<TimesheetStore>(context.data))
    , m_store(std::make_unique<RecordStore>(context.data, *m_timesheet))
    , m_offeredOperation(context.data.ADO_DB, editor_sql::offeredOperation())
    , m_link(new RequisitionLink(context.data.ADO_DB, this))
    , m_brigade(new Brigade(context.data.ADO_DB, context.messages, this))
    , m_materialDialog(new MaterialDialog(context, this))
{
    setObjectName(QStringLiteral("TForm11"));
    smena_gds_use.setObjectName(QStringLiteral("smena_gds_use"));
    smena_gds_use.setPrepared(true);
    m_offeredOperation.setPrepared(true);
    smena_gds_use.setParam(QStringLiteral("id_smena"), 0);
    buildControls();
    wireControls();
}

RecordEditor::~RecordEditor() = default;

// For handlers not reached through guardedSlot, namely the event filter and the finished signal.
void RecordEditor::runGuarded(void (RecordEditor::*handler)())
{
    m_ctx.guard.run([this, handler] { (this->*handler)(); });
}

void RecordEditor::wireControls()
{
    const auto on = [this](void (RecordEditor::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    // The buttons beside the worker and operation fields open the same pickers as a click on the
    // fields.
    connect(Button3, &QPushButton::clicked, this, on(&RecordEditor::Edit1Click));
    connect(Button4, &QPushButton::clicked, this, on(&RecordEditor::Edit2Click));
    connect(LCB_id_doc, &LookupCombo::chosen, this, on(&RecordEditor::LCB_id_docCloseUp));
    connect(LCB_id_doc_item, &LookupCombo::chosen, this, on(&RecordEditor::LCB_id_doc_itemCloseUp));
    connect(Button1, &QPushButton::clicked, this, on(&RecordEditor::Button1Click));
    connect(Button2, &QPushButton::clicked, this, on(&RecordEditor::Button2Click));
    connect(Button5, &QPushButton::clicked, this, on(&RecordEditor::Button5Click));
    connect(Button6, &QPushButton::clicked, this, on(&RecordEditor::Button6Click));
    connect(Button7, &QPushButton::clicked, this, on(&RecordEditor::Button7Click));
    connect(Button8, &QPushButton::clicked, this, on(&RecordEditor::Button8Click));
    connect(Button9, &QPushButton::clicked, this, on(&RecordEditor::Button9Click));
    connect(ButtonCorrect, &QPushButton::clicked, this, on(&RecordEditor::ButtonCorrectClick));
    // finished comes for accept and reject alike, so closing runs after every opening.
    connect(this, &QDialog::finished, this, [this] { runGuarded(&RecordEditor::closing); });
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing a click on the worker or operation field opens its picker only while the fields
    // group is enabled, so never in view mode, and the event is consumed.
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::MouseButtonRelease &&
        GroupBox1->isEnabled()) {
        runGuarded(watched == Edit1 ? &RecordEditor::Edit1Click : &RecordEditor::Edit2Click);
        return true;
    }
    // Leaving the quantity, rejects or time field puts the emptyAsZero form of its text back into
    // it; the event still passes on.
    if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && (edit == Edit3 || edit == Edit4 || edit == Edit6))
            edit->setText(field_rules::emptyAsZero(edit->text()));
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditor::keyPressEvent(QKeyEvent* event)
{
    // Esc is "Выход", with everything "Выход" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button runs Button2Click, which closes the materials query before
        // rejecting; QDialog's own Esc handling would reject without that.
        Button2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecordEditor::showPrice()
{
    // Price is shown in its shortest decimal form rounded to 4 decimals, the same rounding the
    // saved rate gets.
    Edit8->setText(rules::formatGeneral(piece_rate::rounded(Price)));
}

void RecordEditor::clearOperation()
{
    Edit2->clear();
    o_id = 0;
    Price = 0;
    m_priceFromPicker = false;
    Edit8->clear();
}

void RecordEditor::clearWorkerAndOperation()
{
    Edit1->clear();
    w_id = 0;
    p_id = 0;
    clearOperation();
}

void RecordEditor::openMaterials(int recordId)
{
    smena_gds_use.close();
    smena_gds_use.setParam(QStringLiteral("id_smena"), recordId);
    smena_gds_use.open();
}

void RecordEditor::setMaterialsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(Button5),
                       static_cast<QWidget*>(Button6)})
        w->setEnabled(enabled);
}

void RecordEditor::setBrigadeEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(BrigadeShares),
                       static_cast<QWidget*>(Button7), static_cast<QWidget*>(Button8),
                       static_cast<QWidget*>(Button9)})
        w->setEnabled(enabled);
}

void RecordEditor::setAreasFor(EditorMode mode)
{
    // Materials can be changed only in change mode. The brigade buttons are disabled in every mode
    // here, and only the brigade grid is enabled, for looking.
    const bool editable = mode != EditorMode::View;
    GroupBox1->setEnabled(editable);
    Button1->setEnabled(editable);
    setMaterialsEnabled(mode == EditorMode::Change);
    setBrigadeEnabled(false);
    // The brigade is shown as it stands in view mode and in a correction
    // (which carries it over), and cannot be changed there.
    DBGrid2->setEnabled(mode == EditorMode::View || mode == EditorMode::Correct);
    // The history is hidden in add mode and emptied for every opening; the correct button stays
    // hidden unless prepareView shows it.
    History->setVisible(mode != EditorMode::Add);
    History->clear();
    ButtonCorrect->setVisible(false);
    setReasonVisible(mode == EditorMode::Correct);
    if (mode != EditorMode::Correct)
        m_correction.reset();
}

// ---- the three openers ----

void RecordEditor::prepareAdd()
{
    setAreasFor(EditorMode::Add);
    // A new record starts on the journal's date with no worker or operation, the quantity empty,
    // and rejects and time at 0.
    DTimeP->setDate(m_journal.journalDate());
    Edit1->clear();
    clearOperation();
    Edit3->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("Заведение новой позиции"));
    Mode = EditorMode::Add;
    // Add mode has no seen values to check on the server, and RecordId 0 opens the materials of no
    // saved record.
    m_seen.reset();
    Label10->clear();
    RecordId = 0;
    m_brigade->closeList();
    m_link->openForAdd();
    openMaterials(0);
}

void RecordEditor::openAdd()
{
    prepareAdd();
    m_journal.showModalChild(*this);
    m_journal.CurrentShiftQuery().reopen();
}

void RecordEditor::fillFromJournalRow()
{
    const db::Query& row = m_journal.CurrentShiftQuery();
    // The stored rate is read back into single precision, the precision piece_rate works in.
    Price = static_cast<float>(row.number(QStringLiteral("cena")));
    RecordId = row.integer(QStringLiteral("id"));
    showPrice();
    DTimeP->setDate(row.date(QStringLiteral("data")));
    Edit1->setText(row.text(QStringLiteral("fio")).trimmed());
    Edit2->setText(field_rules::operationText(row.text(QStringLiteral("marka")),
                                              row.text(QStringLiteral("vid")),
                                              row.integer(QStringLiteral("naimen"))));
    Edit3->setText(rules::formatGeneral(row.number(QStringLiteral("kol_vo"))).trimmed());
    Edit4->setText(row.text(QStringLiteral("brak")).trimmed());
    w_id = row.integer(QStringLiteral("w_id"));
    i_id = row.integer(QStringLiteral("i_id"));
    o_id = row.integer(QStringLiteral("o_id"));
    Edit6->setText(QString::number(row.integer(QStringLiteral("time"))));
    Label10->setText(QString::number(RecordId));
    // A price read from the record is its stored rate, so the save must not apply the day-off and
    // shift factors to it again.
    m_priceFromPicker = false;
}

bool RecordEditor::prepareChange()
{
    const db::Query& row = m_journal.CurrentShiftQuery();
    // An empty journal or an accepted record prepares nothing, and openChange then shows no
    // dialog.
    if (row.isEmpty() || row.text(QStringLiteral("ok")) == acceptedMark)
        return false;
    setAreasFor(EditorMode::Change);
    setWindowTitle(QStringLiteral("Изменение данных о позиции"));
    Mode = EditorMode::Change;
    m_brigade->closeList();
    fillFromJournalRow();
    // The row as the journal shows it now is what a save expects to find on the server.
    m_seen = savedValuesOf(row);
    History->load(RecordId);
    // The requisition and its line are read as numbers and rounded to whole ids.
    m_link->openForChange(qRound64(row.number(QStringLiteral("id_doc"))),
                          qRound64(row.number(QStringLiteral("id_doc_item"))));
    openMaterials(RecordId);
    return true;
}

void RecordEditor::openChange()
{
    if (!prepareChange())
        return;
    m_journal.showModalChild(*this);
    returnToRecord();
}

void RecordEditor::returnToRecord()
{
    // The journal reloaded on becoming active again, which drops a sort: the
    // old row number may belong to another record by now.
    if (RecordId != 0)
        m_journal.CurrentShiftQuery().locate(QStringLiteral("id"), RecordId);
}

bool RecordEditor::prepareView()
{
    const db::Query& row = m_journal.CurrentShiftQuery();
    if (row.isEmpty())
        return false;
    setAreasFor(EditorMode::View);
    setWindowTitle(QStringLiteral("Просмотр данных о позиции"));
    Mode = EditorMode::View;
    // View mode keeps no seen values, since nothing it shows is saved.
    m_seen.reset();
    fillFromJournalRow();
    History->load(RecordId);
    m_link->openForView(RecordId);
    openMaterials(RecordId);
    m_brigade->openFor(RecordId);
    BrigadeShares->showRecord(RecordId);
    // An accepted record is corrected from here by whoever may correct it.
    ButtonCorrect->setVisible(row.text(QStringLiteral("ok")) == acceptedMark &&
                              m_journal.ButtonCorrect->isEnabled());
    return true;
}

void RecordEditor::openView()
{
    // A restricted operator (by login with the built-in account, by the
    // server's role with personal ones) accepts instead, as "Принять" would.
    const RoleAccess& access = m_journal.roleAccess();
    // Without edit rights but with accepting, the editor never opens: the journal's accept runs
    // instead, and only while its button is enabled.
    if (!access.editRecords && access.accept) {
        if (m_journal.Button5->isEnabled())
            m_journal.Button5Click();
        return;
    }
    // Whatever happens on the way, the editor is left open for the next opening.
    const auto reopenAreas = qScopeGuard([this] {
        // The scope guard runs on every way out of openView, including a failed prepareView or an
        // exception, and re-enables what view mode disabled.
        GroupBox1->setEnabled(true);
        Button1->setEnabled(true);
        setMaterialsEnabled(true);
    });
    if (!prepareView())
        return;
    m_journal.showModalChild(*this);
    returnToRecord();
}

// Undoes view mode's disabling so the next opening starts from enabled fields, and empties the
// brigade list and the share panel.
void RecordEditor::closing()
{
    m_link->close();
    GroupBox1->setEnabled(true);
    Button1->setEnabled(true);
    m_brigade->closeList();
    BrigadeShares->showRecord(0);
}

void RecordEditor::Button2Click()
{
    smena_gds_use.close();
    reject();
}

// ---- pickers and the requisition ----

void RecordEditor::Edit1Click()
{
    const std::optional<WorkerPick> pick = m_workers.pickWorker();
    // A cancelled pick leaves every field as it was.
    if (!pick)
        return;
    if (pick->row) {
        Edit1->setText(pick->row->fio);
        w_id = pick->row->w_id;
        p_id = pick->row->p_id;
    }
    // Any confirmed pick, even one without a row, clears the operation and its price.
    clearOperation();
}

void RecordEditor::Edit2Click()
{
    // Only for this pick, the operations list filters by the requisition link, and the Oper
    // query's view is held by the scoped view.
    const FilterContextScope context(m_operations, m_link);
    const db::ScopedQueryView restore(m_ctx.data.Oper);
    const std::optional<OperationPick> pick = m_operations.pickOperation(
        Mode == EditorMode::Add ? std::nullopt : std::optional<int>(o_id));
    if (pick) {
        i_id = pick->productId;
        o_id = pick->operationId;
        Price = static_cast<float>(pick->price);
        Edit2->setText(pick->text);
        // A picked price is a list price, so the save applies the day-off and shift factors to it.
        m_priceFromPicker = true;
    }
    showPrice();
    Edit3->setText(field_rules::emptyAsZero(Edit3->text()));
}

void RecordEditor::LCB_id_docCloseUp()
{
    // The link learns about the new requisition first. The worker and operation are then cleared,
    // just as they are when a requisition line is chosen.
    m_link->requisitionChosen();
    clearWorkerAndOperation();
}

void RecordEditor::LCB_id_doc_itemCloseUp()
{
    clearWorkerAndOperation();
}
