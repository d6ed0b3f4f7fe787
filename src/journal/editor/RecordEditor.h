#pragma once

#include "db/Query.h"
#include "records/RecordStore.h"

#include <QDialog>
#include <exception>
#include <memory>
#include <optional>

struct AppContext;
class Brigade;
class BrigadeSharePanel;
class JournalWindow;
class LookupCombo;
class MaterialDialog;
class OperationsWindow;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordHistory;
class RecordStore;
class RequisitionLink;
class TimesheetStore;
class WorkerListWindow;

// The editor's modes, numbered as the form numbers them; a correction of an
// accepted record comes after them.
enum class EditorMode { Add = 1, Change = 2, View = 3, Correct = 4 };

// The shift record editor: adds, changes and shows one record of the journal,
// with its requisition line, its material consumption and its brigade.
class RecordEditor : public QDialog {
    Q_OBJECT
public:
    RecordEditor(AppContext& context, JournalWindow& journal, WorkerListWindow& workers,
                 OperationsWindow& operations, QWidget* parent = nullptr);
    ~RecordEditor() override;

    // The journal's three commands: prepare, show modally, bring the journal back.
    void openAdd();
    void openChange();
    void openView();
    // "Копировать": add mode filled from the journal's current record, on the
    // journal's date and shift, with quantity and rejects left to the operator.
    void openCopy();

    // The preparing halves; false when there is nothing to show.
    void prepareAdd();
    bool prepareChange();
    bool prepareView();
    // Nothing when the journal shows no record; otherwise what the copy had to
    // leave out, in words for the operator (empty when it left out nothing).
    std::optional<QString> prepareCopy();
    // "Исправить": the journal's current accepted record, its fields open to
    // change and a reason asked; the save keeps the original and writes a
    // reversal and the corrected record. False when it cannot be corrected
    // (the operator has been told why).
    bool prepareCorrect();
    void openCorrect();

    void Edit1Click(); // and Button3: the worker picker
    void Edit2Click(); // and Button4: the operation picker
    void LCB_id_docCloseUp();
    void LCB_id_doc_itemCloseUp();
    void Button1Click();       // "Запись"
    void Button2Click();       // "Выход"
    void Button5Click();       // materials "Добавить"
    void Button6Click();       // materials "Удалить"
    void Button7Click();       // brigade "Добавить"
    void Button8Click();       // brigade "Удалить"
    void Button9Click();       // brigade "Сохранить"
    void ButtonCorrectClick(); // "Исправить" in view mode

    EditorMode Mode = EditorMode::Add;
    int RecordId = 0;
    int w_id = 0;
    qlonglong p_id = 0;
    int o_id = 0;
    int i_id = 0;
    float Price = 0;

    db::Query smena_gds_use;
    RequisitionLink& requisitions() const { return *m_link; }
    Brigade& brigade() const { return *m_brigade; }
    MaterialDialog& materialDialog() const { return *m_materialDialog; }

    QGroupBox* GroupBox1;
    LookupCombo* LCB_id_doc;
    LookupCombo* LCB_id_doc_item;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QLineEdit* Edit2;
    QPushButton* Button4;
    QLineEdit* Edit3;
    QLineEdit* Edit6;
    QDateEdit* DTimeP;
    QLineEdit* Edit4;
    QLineEdit* Edit8;
    QLabel* Label10;
    QPushButton* Button1;
    QPushButton* ButtonCorrect; // "Исправить": view mode, an accepted record
    QLabel* LabelReason;
    QLineEdit* EditReason; // the reason of a correction, required
    QTableView* DBGrid1;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* Label15;
    QTableView* DBGrid2;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QLabel* Label6;
    // The way of dividing, and the current member's hours and KTU.
    BrigadeSharePanel* BrigadeShares;
    QPushButton* Button2;
    // The record's change history (change and view modes).
    RecordHistory* History;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void wireControls();
    void fillFromJournalRow();
    // The operation as the operations list offers it now, with its current
    // price; false, the operation left empty, when the list no longer has it.
    bool takeOfferedOperation(int operationId);
    // The operation goes with its price, so that no price is shown without one.
    void clearOperation();
    void clearWorkerAndOperation();
    void showPrice();
    void openMaterials(int recordId);
    void setMaterialsEnabled(bool enabled);
    void setBrigadeEnabled(bool enabled);
    // Every area enabled or not as the mode wants it, whatever an earlier
    // opening left behind.
    void setAreasFor(EditorMode mode);
    void showSaved();
    void saveCorrection(const RecordValues& values);
    void setReasonVisible(bool visible);
    void followInsert();
    void reportAfterInsert(const std::exception_ptr& error);
    // Back in the journal, on the record this opening was about.
    void returnToRecord();
    void closing();
    void runGuarded(void (RecordEditor::*handler)());

    AppContext& m_ctx;
    JournalWindow& m_journal;
    WorkerListWindow& m_workers;
    OperationsWindow& m_operations;
    std::unique_ptr<TimesheetStore> m_timesheet;
    std::unique_ptr<RecordStore> m_store;
    db::Query m_offeredOperation;
    RequisitionLink* m_link;
    Brigade* m_brigade;
    MaterialDialog* m_materialDialog;
    // The price came from the operation picker in this opening: a list price,
    // which the save turns into the record's rate with the day and shift factors.
    bool m_priceFromPicker = false;
    // The record as the journal showed it when the change began (or as this
    // editor last saved it): a save finds it so on the server, or writes nothing.
    std::optional<RecordValues> m_seen;
    // What a correction relies on: the record's version and whether it has
    // materials or a brigade to carry over.
    std::optional<CorrectionBasis> m_correction;
};
