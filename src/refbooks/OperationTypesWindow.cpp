#include "OperationTypesWindow.h"

#include "GridDoubleClick.h"
#include "OperationTypeDialog.h"
#include "OperationTypeStore.h"
#include "PrefixSearch.h"
#include "SearchKeyFilter.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "ui/GridBinding.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/QueryModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

OperationTypesWindow::OperationTypesWindow(AppContext& context, OperationTypeDialog& dialog,
                                           QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Виды операций"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const auto makeButton = [this](const char* name, const QString& text) {
        return namedButton(this, name, text);
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));

    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(new ui::QueryModel(m_ctx.data.Vid_oper,
                                      {{QStringLiteral("VID"), QStringLiteral("Операции")}}, this));
    DBGrid1->setColumnWidth(0, 320);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Button1, Button2, Button3})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(460, 480);
    setTabOrder(Edit1, DBGrid1);

    Edit1->installEventFilter(
        new SearchKeyFilter(m_ctx.data.Vid_oper, SearchKeyFilter::Swallow::EveryKeyDown, this));
    const auto guarded = [this](void (OperationTypesWindow::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    connect(Edit1, &QLineEdit::textChanged, this, guarded(&OperationTypesWindow::Edit1Change));
    connect(Button1, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button3Click));
    new GridDoubleClick(*DBGrid1, guarded(&OperationTypesWindow::Button2Click));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] {
        if (Mode == Management)
            m_ctx.data.Vid_oper.close();
    });
}

void OperationTypesWindow::prepareManagement()
{
    Mode = Management;
    m_ctx.data.Vid_oper.open();
    Button2->setText(QStringLiteral("Изменить"));
    Button1->show();
    Button3->show();
    Button1->setDefault(true);
}

void OperationTypesWindow::openManagement()
{
    prepareManagement();
    exec();
}

std::optional<OperationTypePick> OperationTypesWindow::pickType()
{
    Mode = Pick;
    m_pick.reset();
    db::Query& types = m_ctx.data.Vid_oper;
    types.open();
    Button2->setText(QStringLiteral("Выбрать"));
    Button1->hide();
    Button3->hide();
    Button2->setDefault(true);
    Edit1->show();
    Edit1->clear();
    exec();
    Button2->setDefault(false);
    Edit1->hide();
    types.setFiltered(false);
    types.close();
    return m_pick;
}

void OperationTypesWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void OperationTypesWindow::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void OperationTypesWindow::Button1Click()
{
    m_dialog.Edit1->clear();
    m_dialog.setWindowTitle(QStringLiteral("Заведение нового вида операций"));
    m_dialog.Mode = OperationTypeDialog::New;
    m_dialog.exec();
}

void OperationTypesWindow::Button2Click()
{
    if (Mode == Pick)
        pick();
    else
        change();
}

void OperationTypesWindow::change()
{
    const db::Query& types = m_ctx.data.Vid_oper;
    // An empty list has no type to change.
    if (types.isEmpty())
        return;
    m_dialog.setWindowTitle(QStringLiteral("Изменение данных вида операции"));
    m_dialog.Mode = OperationTypeDialog::Change;
    m_dialog.Edit1->setText(types.text(QStringLiteral("VID")).trimmed());
    m_dialog.exec();
}

void OperationTypesWindow::pick()
{
    const db::Query& types = m_ctx.data.Vid_oper;
    m_pick = OperationTypePick{types.text(QStringLiteral("VID")).trimmed(),
                               types.integer(QStringLiteral("ID"))};
    accept();
}

void OperationTypesWindow::Button3Click()
{
    db::Query& types = m_ctx.data.Vid_oper;
    // An empty list has nothing to delete: no question is asked.
    if (types.isEmpty())
        return;
    if (!m_ctx.messages.askDelete(QStringLiteral("Удалить вид операции?")))
        return;
    operation_types::remove(m_ctx.data.ADO_DB, types.integer(QStringLiteral("ID")));
    types.reopen();
}

void OperationTypesWindow::Edit1Change()
{
    applyPrefixSearch(m_ctx.data.Vid_oper, QStringLiteral("vid"), Edit1->text());
}
