// The record editor's controls, their layout and tab order.
#include "Brigade.h"
#include "BrigadeSharePanel.h"
#include "FieldRules.h"
#include "LookupCombo.h"
#include "RecordEditor.h"
#include "RecordHistory.h"
#include "RequisitionLink.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "ui/GridBinding.h"
#include "ui/NamedButton.h"
#include "ui/NumberFields.h"
#include "ui/QueryModel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Creates a line edit owned by parent and sets its object name from name with fromLatin1, so the
// name must be plain Latin-1. The text is empty unless one is given.
QLineEdit* namedEdit(QWidget* parent, const char* name, const QString& text = {})
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Editor buttons take Enter when they have the focus; elsewhere Enter saves.
QPushButton* editorButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* button = namedButton(parent, name, text);
    button->setAutoDefault(true);
    return button;
}

// Makes the label's buddy the given field, so a mnemonic in the label's text would move the focus
// to that field.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

// Builds every control of the editor, its layouts and its tab order, in that sequence. It relies
// on m_link, m_brigade and m_ctx already existing: it takes the requisition combos from m_link,
// builds the brigade grid and panel over m_brigade, and reads the database connection from m_ctx.
void RecordEditor::buildControls()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The two requisition combos belong to m_link, which created them. Moving them into GroupBox1
    // puts them in the header grid, and it also lets showSaved lock them together with the rest of
    // the header when it disables the box.
    LCB_id_doc = m_link->LCB_id_doc;
    LCB_id_doc_item = m_link->LCB_id_doc_item;
    LCB_id_doc->setParent(GroupBox1);
    LCB_id_doc_item->setParent(GroupBox1);

    Edit1 = namedEdit(GroupBox1, "Edit1");
    // The worker name is only filled by picking, through Button3 or a click that the editor's
    // event filter catches. NoFocus keeps the field out of the focus chain, which is why the tab
    // order lists Button3 and not Edit1.
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Button3 = editorButton(GroupBox1, "Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать рабочего"));
    Button3->setToolTip(Button3->accessibleName());
    Edit2 = namedEdit(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    Button4 = editorButton(GroupBox1, "Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));
    Button4->setToolTip(Button4->accessibleName());
    Edit3 = namedEdit(GroupBox1, "Edit3");
    // Edit3 holds the quantity, which Button1Click reads as a decimal. Edit6 (hours) and Edit4
    // (rejects) start at "0" and are read as whole numbers, bounded by field_rules::maxHours and
    // field_rules::maxQuantity.
    number_fields::makeDecimal(*Edit3);
    Edit6 = namedEdit(GroupBox1, "Edit6", QStringLiteral("0"));
    number_fields::makeWhole(*Edit6);
    DTimeP = new QDateEdit(GroupBox1);
    DTimeP->setObjectName(QStringLiteral("DTimeP"));
    DTimeP->setCalendarPopup(true);
    // The date shows as two-digit day, two-digit month and four-digit year, with a calendar to
    // pick from.
    DTimeP->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Edit4 = namedEdit(GroupBox1, "Edit4", QStringLiteral("0"));
    number_fields::makeWhole(*Edit4);
    Edit8 = namedEdit(GroupBox1, "Edit8");
    // The price field only displays a value. Being disabled, it takes no input and no focus, and
    // it is left out of the tab order.
    Edit8->setEnabled(false);
    for (QLineEdit* edit : {Edit3, Edit4, Edit6})
        edit->installEventFilter(this); // an empty field reads "0" when left
    Edit1->installEventFilter(this);    // a click picks
    Edit2->installEventFilter(this);

    // The header grid has six columns, 0 to 5. Labels sit in column 0, and the combos span columns
    // 1 to 5. The name and operation fields span columns 1 to 4, with their picking button in
    // column 5. Row 4 fits three label-and-field pairs across all six columns.
    auto* header = new QGridLayout(GroupBox1);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Заявка"), LCB_id_doc), 0, 0);
    header->addWidget(LCB_id_doc, 0, 1, 1, 5);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Строка"), LCB_id_doc_item), 1, 0);
    header->addWidget(LCB_id_doc_item, 1, 1, 1, 5);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("ФИО"), Edit1), 2, 0);
    header->addWidget(Edit1, 2, 1, 1, 4);
    header->addWidget(Button3, 2, 5);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Операция"), Edit2), 3, 0);
    header->addWidget(Edit2, 3, 1, 1, 4);
    header->addWidget(Button4, 3, 5);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Кол-во"), Edit3), 4, 0);
    header->addWidget(Edit3, 4, 1);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Время"), Edit6), 4, 2);
    header->addWidget(Edit6, 4, 3);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Дата"), DTimeP), 4, 4);
    header->addWidget(DTimeP, 4, 5);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Брак"), Edit4), 5, 0);
    header->addWidget(Edit4, 5, 1);
    header->addWidget(labelFor(GroupBox1, QStringLiteral("Цена"), Edit8), 5, 2);
    header->addWidget(Edit8, 5, 3);

    // Label10 is empty until an insert: showSaved then writes the new record's id into it, in
    // bold.
    Label10 = new QLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont bold = Label10->font();
    bold.setBold(true);
    Label10->setFont(bold);
    Button1 = editorButton(this, "Button1", QStringLiteral("Запись"));
    // Because Button1 is the default button, Enter pressed in a field runs Button1Click. A focused
    // auto-default button takes Enter for itself instead.
    Button1->setDefault(true);
    ButtonCorrect = editorButton(this, "ButtonCorrect", QStringLiteral("Исправить"));
    ButtonCorrect->setAccessibleName(QStringLiteral("Исправить принятую позицию"));
    EditReason = namedEdit(this, "EditReason");
    // saveCorrection refuses a reason that is empty after trimming, so this field caps the text at
    // 500 characters but never forces one.
    EditReason->setMaxLength(500);
    LabelReason = labelFor(this, QStringLiteral("Причина исправления"), EditReason);
    LabelReason->setObjectName(QStringLiteral("LabelReason"));

    // The materials grid shows the smena_gds_use query. Button5Click and Button6Click reopen that
    // query after each change, so the grid follows every add and remove.
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* materials = new ui::GridBinding(*DBGrid1, this);
    materials->setModel(new ui::QueryModel(
        smena_gds_use,
        {{QStringLiteral("s_caption"), QStringLiteral("ТМЦ"), {}, false, 0, 250},
         {QStringLiteral("s_cons_use_hl"), QStringLiteral("Партия"), {}, false, 0, 250},
         {QStringLiteral("f_qty_use"), QStringLiteral("Расход"), Qt::AlignRight | Qt::AlignVCenter,
          false, 0, 80}},
        this));
    Label15 = labelFor(this, QStringLiteral("Партия - № плавки, склад, остаток"), DBGrid1);
    Label15->setObjectName(QStringLiteral("Label15"));
    // A grid takes no name from its label: it is given the label's text.
    DBGrid1->setAccessibleName(Label15->text());
    // The material buttons and the brigade buttons both read "Добавить" and "Удалить". Their
    // accessible names tell the two pairs apart.
    Button5 = editorButton(this, "Button5", QStringLiteral("Добавить"));
    Button5->setAccessibleName(QStringLiteral("Добавить материал"));
    Button6 = editorButton(this, "Button6", QStringLiteral("Удалить"));
    Button6->setAccessibleName(QStringLiteral("Удалить материал"));

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    auto* members = new ui::GridBinding(*DBGrid2, this);
    members->setModel(new ui::QueryModel(
        m_brigade->fio_smena_gds,
        {{QStringLiteral("s_caption"), QStringLiteral("Фамилия Имя Отчество"), {}, false, 0, 300},
         {QStringLiteral("hours"), QStringLiteral("Часы"), Qt::AlignRight | Qt::AlignVCenter, false,
          0, 60},
         {QStringLiteral("ktu"), QStringLiteral("КТУ"), Qt::AlignRight | Qt::AlignVCenter, false, 0,
          60},
         {QStringLiteral("id"), QStringLiteral("id"), {}, true}},
        this));
    Label6 = labelFor(this, QStringLiteral("Бригада"), DBGrid2);
    Label6->setObjectName(QStringLiteral("Label6"));
    DBGrid2->setAccessibleName(Label6->text());
    Button7 = editorButton(this, "Button7", QStringLiteral("Добавить"));
    Button7->setAccessibleName(QStringLiteral("Добавить в бригаду"));
    Button8 = editorButton(this, "Button8", QStringLiteral("Удалить"));
    Button8->setAccessibleName(QStringLiteral("Удалить из бригады"));
    // The share panel's ComboDivision, EditHours and EditKtu go into the tab order below, so the
    // panel must be built before the order is set.
    BrigadeShares = new BrigadeSharePanel(*m_brigade, m_ctx.guard, m_ctx.messages, this);
    Button9 = editorButton(this, "Button9", QStringLiteral("Сохранить"));
    Button2 = editorButton(this, "Button2", QStringLiteral("Выход"));
    History = new RecordHistory(m_ctx.data.ADO_DB, this);

    // In the save row, the stretch holds Label10 at the left and pushes the correction and save
    // buttons to the right. In the brigade row, the exit button sits alone at the far right.
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(Label10);
    saveRow->addStretch();
    saveRow->addWidget(ButtonCorrect);
    saveRow->addWidget(Button1);
    auto* reasonRow = new QHBoxLayout;
    reasonRow->addWidget(LabelReason);
    reasonRow->addWidget(EditReason, 1);
    auto* materialButtons = new QHBoxLayout;
    materialButtons->addWidget(Button5);
    materialButtons->addWidget(Button6);
    materialButtons->addStretch();
    auto* brigadeButtons = new QHBoxLayout;
    for (QPushButton* button : {Button7, Button8, Button9})
        brigadeButtons->addWidget(button);
    brigadeButtons->addStretch();
    brigadeButtons->addWidget(Button2);

    // The controls stack top to bottom: header box, reason, save row, materials, brigade, shares,
    // brigade buttons, history. Both grids get stretch 1, so extra height is split evenly between
    // them while every other row keeps its natural size.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(reasonRow);
    layout->addLayout(saveRow);
    layout->addWidget(Label15);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(materialButtons);
    layout->addWidget(Label6);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(BrigadeShares);
    layout->addLayout(brigadeButtons);
    layout->addWidget(History);
    resize(640, 640);

    // The tab order follows the layout from top to bottom and skips what takes no focus: Edit1,
    // Edit2, Edit8 and the labels. The history contributes only its toggle.
    const QList<QWidget*> order = {LCB_id_doc,
                                   LCB_id_doc_item,
                                   Button3,
                                   Button4,
                                   Edit3,
                                   Edit6,
                                   DTimeP,
                                   Edit4,
                                   EditReason,
                                   ButtonCorrect,
                                   Button1,
                                   DBGrid1,
                                   Button5,
                                   Button6,
                                   DBGrid2,
                                   BrigadeShares->ComboDivision,
                                   BrigadeShares->EditHours,
                                   BrigadeShares->EditKtu,
                                   Button7,
                                   Button8,
                                   Button9,
                                   Button2,
                                   History->HistoryToggle};
    // Each call puts the second widget right after the first. For these 23 widgets that makes 22
    // calls, from order[0]→order[1] through order[21]→order[22].
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
