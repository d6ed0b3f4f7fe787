/*
 * Enters a new operation or changes the current one of data.Oper. The product and the operation
 * type are chosen through the product list and the type list in pick mode, the output kind from a
 * two-item combo and, for a new operation only, the lowest price. startNew or startChange prepares
 * the fields and Mode before exec. The chosen ids live in ChosenProductId and ChosenTypeId, not in
 * the read-only text fields. Button1Click checks for a duplicate of type, kind and product, writes
 * through the data module's insert or edit command, and reopens the list.
 */
#include "PriceDialog.h"

#include "OperationTypesWindow.h"
#include "ProductListWindow.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/DataModuleSql.h"
#include "core/MessageService.h"
#include "db/DatabaseError.h"
#include "rules/Amount.h"
#include "rules/OutputKind.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/NumberFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

PriceDialog::PriceDialog(AppContext& context, ProductListWindow& products,
                         OperationTypesWindow& types, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_products(products)
    , m_types(types)
{
    setObjectName(QStringLiteral("TForm10"));
    buildControls();
    const auto guarded = [this](void (PriceDialog::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&PriceDialog::Button1Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&PriceDialog::Button3Click));
    connect(Button4, &QPushButton::clicked, this, guarded(&PriceDialog::Button4Click));
    // Cancel closes without writing.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void PriceDialog::buildControls()
{
    auto* group = new QGroupBox(QStringLiteral("Цена операции"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    const auto makeEdit = [group](const char* name, bool readOnly) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        // Read-only fields take focus only by click, so Tab passes over the mark and type fields.
        if (readOnly)
            edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    // namedButton is used directly because some buttons belong to the group and the rest to the
    // dialog.
    const auto makeButton = namedButton;
    Edit1 = makeEdit("Edit1", true);
    Button3 = makeButton(group, "Button3", QStringLiteral("..."));
    Edit2 = makeEdit("Edit2", true);
    Button4 = makeButton(group, "Button4", QStringLiteral("..."));
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Items 0 and 1 are the texts of kinds 0 and 1, so the current index is the kind written to
    // naimen.
    ComboBox1->addItems({outputKindText(0), outputKindText(1)});
    Edit3 = makeEdit("Edit3", false);
    number_fields::makeDecimal(*Edit3);
    Button1 = makeButton(this, "Button1", QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = makeButton(this, "Button2", QStringLiteral("Отмена"));

    auto* grid = new QGridLayout(group);
    // Each label is its field's buddy, so a screen reader tells the fields apart.
    const auto addRow = [group, grid](int row, const QString& text, QWidget* field) {
        auto* label = new QLabel(text, group);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, QStringLiteral("Марка изделия"), Edit1);
    grid->addWidget(Button3, 0, 2);
    addRow(1, QStringLiteral("Операция"), Edit2);
    grid->addWidget(Button4, 1, 2);
    addRow(2, QStringLiteral("Вид"), ComboBox1);
    addRow(3, QStringLiteral("min Цена"), Edit3);
    Button3->setAccessibleName(QStringLiteral("Выбрать изделие"));
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(440, 220);
    // Tab goes from the product pick to the type pick, the kind and the price.
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, ComboBox1);
    setTabOrder(ComboBox1, Edit3);
}

void PriceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When the program shows the dialog, focus starts on the product pick button.
    if (!event->spontaneous())
        Button3->setFocus();
}

void PriceDialog::startNew()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setCurrentIndex(0);
    Edit3->setEnabled(true);
    setWindowTitle(QStringLiteral("Заведение новой цены за операцию"));
    Mode = EntryMode::New;
}

void PriceDialog::startChange()
{
    const db::Query& operations = m_ctx.data.Oper;
    setWindowTitle(QStringLiteral("Изменение данных о цене за операцию"));
    Mode = EntryMode::Change;
    Edit1->setText(operations.text(QStringLiteral("MARKA")).trimmed());
    Edit2->setText(operations.text(QStringLiteral("VID")).trimmed());
    ComboBox1->setCurrentIndex(outputKindIndex(operations.integer(QStringLiteral("NAIMEN"))));
    // The price cannot be edited on change, and the edit command is not given one.
    Edit3->setEnabled(false);
    // The ids come from the current row, so saving without picking again keeps the product and
    // type. oper_vid holds the type id; VID holds its name.
    ChosenProductId = operations.integer(QStringLiteral("i_id"));
    ChosenTypeId = operations.integer(QStringLiteral("oper_vid"));
}

void PriceDialog::Button3Click()
{
    // An empty pick leaves the mark and id as they were; a pick sets both together.
    if (const auto pick = m_products.pickProduct()) {
        Edit1->setText(pick->mark);
        ChosenProductId = pick->id;
    }
}

void PriceDialog::Button4Click()
{
    if (const auto pick = m_types.pickType()) {
        Edit2->setText(pick->name);
        ChosenTypeId = pick->id;
    }
}

void PriceDialog::Button1Click()
{
    // Only the two text fields are checked here; the price is checked below, and only for a new
    // operation.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        m_ctx.messages.showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const int typeId = ChosenTypeId;
    const int kind = ComboBox1->currentIndex();
    const int productId = ChosenProductId;
    const QString duplicate = QStringLiteral("Операция с такими параметрами уже заведена!");
    DataModule& data = m_ctx.data;
    if (Mode == EntryMode::New) {
        // std::nullopt leaves no row to exclude. On change, the current id is excluded so that
        // saving unchanged fields does not count the row itself.
        if (data.CheckDuplicate(sql::operDuplicateCount(typeId, kind, productId, std::nullopt),
                                duplicate))
            return;
        // A malformed price stops here, before anything is written.
        const double minPrice = decimal_input::require(Edit3->text(), QStringLiteral("min Цена"));
        // A refusal from amountRefusal is thrown as a conversion error, again before the insert
        // runs.
        if (const auto refusal = rules::amountRefusal(minPrice, QStringLiteral("min Цена")))
            throw db::ConversionError(*refusal);
        data.Oper_ins.setParam(QStringLiteral("oper_vid"), typeId);
        data.Oper_ins.setParam(QStringLiteral("naimen"), kind);
        data.Oper_ins.setParam(QStringLiteral("cena_new"), minPrice);
        data.Oper_ins.setParam(QStringLiteral("i_id"), productId);
        data.Oper_ins.execute();
    } else {
        const int id = data.Oper.integer(QStringLiteral("id"));
        if (data.CheckDuplicate(sql::operDuplicateCount(typeId, kind, productId, id), duplicate))
            return;
        data.Oper_ed.setParam(QStringLiteral("oper_vid"), typeId);
        data.Oper_ed.setParam(QStringLiteral("naimen"), kind);
        data.Oper_ed.setParam(QStringLiteral("i_id"), productId);
        data.Oper_ed.setParam(QStringLiteral("id"), id);
        // When no row was updated, the message is shown, yet the list still reopens and the dialog
        // closes.
        if (data.Oper_ed.execute() == 0)
            m_ctx.messages.showError(
                QStringLiteral("Операция уже удалена другим оператором. Изменения не сохранены."));
    }
    // The reopen lets the operations list show the insert or edit at once.
    data.Oper.reopen();
    accept();
}
