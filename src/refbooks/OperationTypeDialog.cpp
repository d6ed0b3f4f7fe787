/*
 * Edits one operation type name. startNew or startChange sets the text, title and Mode before
 * exec. Button1Click then checks the name, stops on a duplicate that differs only in letter case,
 * writes through the operation_types store and reopens the shared type list. In change mode the
 * renamed row is the current row of data.Vid_oper, so that query must stand on it while the dialog
 * is open.
 */
#include "OperationTypeDialog.h"

#include "OperationTypeStore.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "ui/GuardedSlot.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

OperationTypeDialog::OperationTypeDialog(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("TForm9"));

    auto* group = new QGroupBox(QStringLiteral("Вид операции"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Names longer than 50 characters cannot be typed.
    Edit1->setMaxLength(50);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Операция"), Edit1);

    Button1 = new QPushButton(QStringLiteral("Записать"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter saves; Cancel never becomes the default, even when it has focus.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(420, 140);

    connect(Button1, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &OperationTypeDialog::Button1Click));
    // Cancel closes the dialog without writing anything.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void OperationTypeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program moves the focus to the name. A spontaneous show from the
    // window system leaves the focus where it was.
    if (!event->spontaneous())
        Edit1->setFocus();
}

void OperationTypeDialog::startNew()
{
    Edit1->clear();
    setWindowTitle(QStringLiteral("Заведение нового вида операций"));
    Mode = EntryMode::New;
}

void OperationTypeDialog::startChange(const QString& name)
{
    setWindowTitle(QStringLiteral("Изменение данных вида операции"));
    Mode = EntryMode::Change;
    Edit1->setText(name);
}

void OperationTypeDialog::Button1Click()
{
    // The trimmed name is both checked and written, so "  Сборка " is stored as "Сборка".
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        m_ctx.messages.showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Names are told apart without regard to letter case, by the user's own letter rules.
    const QString upper = QLocale().toUpper(name);
    const QString duplicate = QStringLiteral("Такая операция уже заведена!");
    DataModule& data = m_ctx.data;
    db::Query& types = data.Vid_oper;
    if (Mode == EntryMode::New) {
        // A true result from CheckDuplicate stops the save and leaves the dialog open with the
        // text still there.
        if (data.CheckDuplicate(operation_types::duplicateOfNewSql(upper), duplicate))
            return;
        operation_types::insert(data.ADO_DB, name);
    } else {
        // The id comes from the list's current row. The duplicate query leaves that id out, so
        // keeping the name or changing only its case is not a duplicate.
        const int id = types.integer(QStringLiteral("ID"));
        if (data.CheckDuplicate(operation_types::duplicateOfChangedSql(upper, id), duplicate))
            return;
        // When no row was updated the message is shown, but the list is still reopened and the
        // dialog closes.
        if (!operation_types::rename(data.ADO_DB, id, name))
            m_ctx.messages.showError(QStringLiteral(
                "Вид операции уже удален другим оператором. Изменения не сохранены."));
    }
    // Reopening makes the list show the new or renamed type; accept ends the exec that the list
    // window waits on.
    types.reopen();
    accept();
}
