/*
 * Shows the operations over data.Oper, searched by mark, in two modes. In management mode, the
 * price dialog adds and changes operations, and deletion is refused for operations still in use.
 * In pick mode, the record editor gets back the current operation with its product mark. The
 * filter context set from outside limits both the search and the pick to the chosen requisition
 * line's product. The spreadsheet export reads its own XLS_Rep query. With the prices box ticked,
 * a management double-click opens the operation's norms instead of the price dialog.
 */
#include "OperationsWindow.h"

#include "DeleteRefusal.h"
#include "GridDoubleClick.h"
#include "NormsWindow.h"
#include "OperationFilterContext.h"
#include "OperationSearch.h"
#include "OperationsExport.h"
#include "PriceDialog.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/DataModuleSql.h"
#include "core/MessageService.h"
#include "db/ScopedQueryView.h"
#include "rules/OutputKind.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/WaitCursor.h"
#include <QTableView>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <stdexcept>

namespace {
// Right alignment for the two numeric columns, price and norm count.
const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

OperationsWindow::OperationsWindow(AppContext& context, PriceDialog& priceDialog,
                                   NormsWindow& norms, QWidget* parent)
    : ListWindow(context, context.data.Oper,
                 {"TForm4",
                  QStringLiteral("Операции"),
                  {{QStringLiteral("MARKA"), QStringLiteral("Марка"), {}, false, 0, 180},
                   {QStringLiteral("VID"), QStringLiteral("Опреция"), {}, false, 0, 200},
                   {QStringLiteral("cena"), QStringLiteral("Цена (min)"), right, false, 0, 90},
                   {QStringLiteral("nmn"), QStringLiteral("Вид"), {}, false, 0, 140},
                   {QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"), right, false, 0, 90},
                   {QStringLiteral("id"), QStringLiteral("id"), {}, true},
                   {QStringLiteral("i_id"), QStringLiteral("i_id"), {}, true},
                   {QStringLiteral("oper_vid"), QStringLiteral("oper_vid"), {}, true}},
                  SearchKeyFilter::Swallow::EveryKeyDown,
                  QStringLiteral("marka")},
                 parent)
    , m_priceDialog(priceDialog)
    , m_norms(norms)
    , m_xlsRep(new db::Query(context.data.ADO_DB, operations_export::listSql(), this))
{
    m_xlsRep->setObjectName(QStringLiteral("XLS_Rep"));
    buildControls();

    const auto guarded = [this](void (OperationsWindow::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&OperationsWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&OperationsWindow::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&OperationsWindow::Button3Click));
    connect(Button5, &QPushButton::clicked, this, guarded(&OperationsWindow::Button5Click));
    new GridDoubleClick(*DBGrid1, guarded(&OperationsWindow::DBGrid1DblClick));
}

void OperationsWindow::buildControls()
{
    CheckBox1 = new QCheckBox(QStringLiteral("Цены"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    const auto makeButton = [this](const char* name, const QString& text) {
        return namedButton(this, name, text);
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button5 = makeButton("Button5", QStringLiteral("Excel"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    layOut(CheckBox1, {Button1, Button2, Button3, Button5}, Button4, QSize(760, 560));
}

void OperationsWindow::prepareManagement()
{
    Mode = ListMode::Management;
    // The query is reopened rather than just opened because a pick leaves it open; reopening reads
    // it afresh.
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
    db::Query& operations = m_ctx.data.Oper;
    // However the pick ends, the list is left as the operator had it.
    const db::ScopedQueryView restoreView(operations);
    // Only the default button is put back here; restoreView puts back the query's filter and view
    // when this returns.
    const auto restoreWindow = qScopeGuard([this] { Button2->setDefault(false); });
    Mode = ListMode::Pick;
    m_pick.reset();
    const bool onLine = m_filterContext && m_filterContext->hasRequisitionOrLine();
    // Without a chosen line the list keeps to rows with i_id 0; with line product 12 it keeps to
    // i_id=12. Typed search text plays no part here.
    operations.setFilter(onLine ? lineProductFilter(m_filterContext->lineProductId())
                                : QStringLiteral("i_id=0"));
    operations.setFiltered(true);
    // Read afresh: a pick leaves the operations open.
    operations.reopen();
    // locate moves to the operation already on the record, so the picker opens on it; without one,
    // the first row is current.
    if (currentOperationId)
        operations.locate(QStringLiteral("id"), *currentOperationId);
    else
        operations.first();
    Button2->setText(QStringLiteral("Выбрать"));
    Button2->setDefault(true);
    Button1->hide();
    Button3->hide();
    exec();
    return m_pick;
}

void OperationsWindow::FormActivate()
{
    // Text left in the search field filters again, which also applies the line filter of the
    // context.
    ListWindow::FormActivate();
    // A search text left from the last opening applies again.
    if (!Edit1->text().trimmed().isEmpty())
        Edit1Change();
}

void OperationsWindow::Edit1Change()
{
    // Each edit rebuilds the whole filter from the current text and context. Clearing the text
    // with no line chosen therefore switches the filter off.
    applyOperationSearch(m_ctx.data.Oper, Edit1->text(), m_filterContext);
}

void OperationsWindow::Button1Click()
{
    m_priceDialog.startNew();
    m_priceDialog.exec();
}

void OperationsWindow::Button2Click()
{
    if (Mode == ListMode::Pick) {
        pick();
        return;
    }
    // An empty list has no operation to change.
    if (m_ctx.data.Oper.isEmpty())
        return;
    // The price dialog reads the current row of data.Oper, so the list must stand on the operation
    // to change.
    m_priceDialog.startChange();
    m_priceDialog.exec();
}

void OperationsWindow::pick()
{
    db::Query& operations = m_ctx.data.Oper;
    std::optional<OperationPick> picked;
    // An empty list gives an empty pick, the same as closing without choosing.
    if (!operations.isEmpty()) {
        OperationPick p;
        p.productId = operations.integer(QStringLiteral("i_id"));
        p.operationId = operations.integer(QStringLiteral("id"));
        p.kind = operations.integer(QStringLiteral("NAIMEN"));
        p.price = operations.number(QStringLiteral("cena"));
        // The shared Control query is re-pointed at the product mark query and closed again after
        // reading.
        db::Query& control = m_ctx.data.Control;
        control.close();
        control.setSql(sql::productMark());
        control.setParam(QStringLiteral("id"), p.productId);
        control.open();
        const QString mark = control.text(QStringLiteral("marka")).trimmed();
        control.close();
        // For example, mark "A-1", type "Сборка" and kind 0 give "A-1; Сборка; " followed by the
        // text of kind 0.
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
    const int id = data.Oper.integer(QStringLiteral("id"));
    // The refusal comes before the question, so an operation with records is refused without
    // asking.
    if (const auto refusal =
            delete_refusal::forOperation(delete_refusal::operationRecords(data.ADO_DB, id))) {
        m_ctx.messages.showError(*refusal, QStringLiteral("Удаление"));
        return;
    }
    if (!m_ctx.messages.askDelete(QStringLiteral("Удалить операцию?")))
        return;
    // Oper_del is a prepared command of the data module; only its id is set here, and the reopen
    // drops the row.
    data.Oper_del.setParam(QStringLiteral("id"), id);
    data.Oper_del.execute();
    data.Oper.reopen();
}

void OperationsWindow::DBGrid1DblClick()
{
    // Norms open only in management mode with the prices box ticked; in pick mode a double-click
    // always picks.
    if (CheckBox1->isChecked() && Mode == ListMode::Management) {
        // An empty list has no operation whose norms could open.
        if (!m_ctx.data.Oper.isEmpty())
            m_norms.showFor(m_ctx.data.Oper.integer(QStringLiteral("id")));
        return;
    }
    Button2Click();
}

void OperationsWindow::Button5Click()
{
    // Throws instead of exporting when no spreadsheet module is set.
    if (!m_ctx.spreadsheet)
        throw std::logic_error("Модуль выгрузки в таблицы не подключен");
    // The cursor comes back however the export ends.
    const WaitCursor waiting;
    // The export reads XLS_Rep, so the list's search filter does not narrow it.
    operations_export::run(*m_xlsRep, *m_ctx.spreadsheet);
}
