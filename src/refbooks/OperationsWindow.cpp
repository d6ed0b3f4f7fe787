#include "OperationsWindow.h"

#include "GridDoubleClick.h"
#include "NormsWindow.h"
#include "OperationFilterContext.h"
#include "OperationSearch.h"
#include "OperationsExport.h"
#include "PriceDialog.h"
#include "SearchKeyFilter.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "rules/OutputKind.h"
#include "ui/GridBinding.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/QueryModel.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

OperationsWindow::OperationsWindow(AppContext& context, PriceDialog& priceDialog,
                                   NormsWindow& norms, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_priceDialog(priceDialog)
    , m_norms(norms)
    , m_xlsRep(new db::Query(context.data.ADO_DB, operations_export::listSql(), this))
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Операции"));
    m_xlsRep->setObjectName(QStringLiteral("XLS_Rep"));
    buildControls();

    Edit1->installEventFilter(
        new SearchKeyFilter(m_ctx.data.Oper, SearchKeyFilter::Swallow::EveryKeyDown, this));
    const auto guarded = [this](void (OperationsWindow::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    connect(Edit1, &QLineEdit::textChanged, this, guarded(&OperationsWindow::Edit1Change));
    connect(Button1, &QPushButton::clicked, this, guarded(&OperationsWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&OperationsWindow::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&OperationsWindow::Button3Click));
    connect(Button5, &QPushButton::clicked, this, guarded(&OperationsWindow::Button5Click));
    new GridDoubleClick(*DBGrid1, guarded(&OperationsWindow::DBGrid1DblClick));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] {
        if (Mode == Management)
            m_ctx.data.Oper.close();
    });
}

void OperationsWindow::buildControls()
{
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Цены"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const auto makeButton = [this](const char* name, const QString& text) {
        return namedButton(this, name, text);
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button5 = makeButton("Button5", QStringLiteral("Excel"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(new ui::QueryModel(
        m_ctx.data.Oper,
        {{QStringLiteral("MARKA"), QStringLiteral("Марка"), {}, false, 0, 180},
         {QStringLiteral("VID"), QStringLiteral("Опреция"), {}, false, 0, 200},
         {QStringLiteral("cena"), QStringLiteral("Цена (min)"), right, false, 0, 90},
         {QStringLiteral("nmn"), QStringLiteral("Вид"), {}, false, 0, 140},
         {QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"), right, false, 0, 90},
         {QStringLiteral("id"), QStringLiteral("id"), {}, true},
         {QStringLiteral("i_id"), QStringLiteral("i_id"), {}, true},
         {QStringLiteral("oper_vid"), QStringLiteral("oper_vid"), {}, true}},
        this));

    auto* top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    top->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Button1, Button2, Button3, Button5})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 560);
    setTabOrder(Edit1, DBGrid1);
}

void OperationsWindow::prepareManagement()
{
    Mode = Management;
    m_ctx.data.Oper.reopen();
    Button2->setText(QStringLiteral("Изменить"));
    Button1->show();
    Button3->show();
    Button1->setDefault(true);
}

void OperationsWindow::openManagement()
{
    prepareManagement();
    exec();
}

std::optional<OperationPick> OperationsWindow::pickOperation(std::optional<int> currentOperationId)
{
    Mode = Pick;
    m_pick.reset();
    db::Query& operations = m_ctx.data.Oper;
    const bool onLine = m_filterContext && m_filterContext->hasRequisitionOrLine();
    operations.setFilter(onLine ? lineProductFilter(m_filterContext->lineProductId())
                                : QStringLiteral("i_id=0"));
    operations.setFiltered(true);
    // Read afresh: a pick leaves the operations open.
    operations.reopen();
    if (currentOperationId)
        operations.locate(QStringLiteral("id"), *currentOperationId);
    else
        operations.first();
    Button2->setText(QStringLiteral("Выбрать"));
    Button2->setDefault(true);
    Button1->hide();
    Button3->hide();
    exec();
    Button2->setDefault(false);
    operations.setFiltered(false);
    return m_pick;
}

void OperationsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_ctx.guard.run([this] { FormActivate(); });
}

void OperationsWindow::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
    // A search text left from the last opening applies again.
    if (!Edit1->text().trimmed().isEmpty())
        Edit1Change();
}

void OperationsWindow::Edit1Change()
{
    applyOperationSearch(m_ctx.data.Oper, Edit1->text(), m_filterContext);
}

void OperationsWindow::Button1Click()
{
    m_priceDialog.startNew();
    m_priceDialog.exec();
}

void OperationsWindow::Button2Click()
{
    if (Mode == Pick) {
        pick();
        return;
    }
    // An empty list has no operation to change.
    if (m_ctx.data.Oper.isEmpty())
        return;
    m_priceDialog.startChange();
    m_priceDialog.exec();
}

void OperationsWindow::pick()
{
    db::Query& operations = m_ctx.data.Oper;
    std::optional<OperationPick> picked;
    if (!operations.isEmpty()) {
        OperationPick p;
        p.productId = operations.integer(QStringLiteral("i_id"));
        p.operationId = operations.integer(QStringLiteral("id"));
        p.kind = operations.integer(QStringLiteral("NAIMEN"));
        p.price = operations.number(QStringLiteral("cena"));
        db::Query& control = m_ctx.data.Control;
        control.close();
        control.setSql(QStringLiteral("select marka from accounts_dep.izdel where id=") +
                       QString::number(p.productId));
        control.open();
        const QString mark = control.text(QStringLiteral("marka")).trimmed();
        control.close();
        p.text = mark + QStringLiteral("; ") + operations.text(QStringLiteral("VID")).trimmed() +
                 QStringLiteral("; ") + outputKindText(p.kind);
        picked = p;
    }
    m_pick = picked;
    accept();
}

void OperationsWindow::Button3Click()
{
    DataModule& data = m_ctx.data;
    // An empty list has nothing to delete: no question is asked.
    if (data.Oper.isEmpty())
        return;
    if (!m_ctx.messages.askDelete(QStringLiteral("Удалить операцию?")))
        return;
    data.Oper_del.setParam(QStringLiteral("id"), data.Oper.integer(QStringLiteral("id")));
    data.Oper_del.execute();
    data.Oper.reopen();
}

void OperationsWindow::DBGrid1DblClick()
{
    if (CheckBox1->isChecked() && Mode == Management) {
        // An empty list has no operation whose norms could open.
        if (!m_ctx.data.Oper.isEmpty())
            m_norms.showFor(m_ctx.data.Oper.integer(QStringLiteral("id")));
        return;
    }
    Button2Click();
}

void OperationsWindow::Button5Click()
{
    if (!m_ctx.spreadsheet)
        throw std::logic_error("Модуль выгрузки в таблицы не подключен");
    // The cursor comes back however the export ends.
    const WaitCursor waiting;
    operations_export::run(*m_xlsRep, *m_ctx.spreadsheet);
}
