/*
 * Shows the operation types over data.Vid_oper in two modes. In management mode, buttons add,
 * rename and delete types through the type dialog and the store. In pick mode, the second button
 * hands the current row back to the caller. prepareManagement or pickType sets Mode before exec,
 * and both the second button and the grid double-click branch on it.
 */
#include "OperationTypesWindow.h"

#include "DeleteRefusal.h"
#include "GridDoubleClick.h"
#include "OperationTypeDialog.h"
#include "OperationTypeStore.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include <QTableView>

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

OperationTypesWindow::OperationTypesWindow(AppContext& context, OperationTypeDialog& dialog,
                                           QWidget* parent)
    : ListWindow(context, context.data.Vid_oper,
                 {"TForm8",
                  QStringLiteral("Виды операций"),
                  {{QStringLiteral("VID"), QStringLiteral("Операции"), {}, false, 0, 320}},
                  SearchKeyFilter::Swallow::EveryKeyDown,
                  QStringLiteral("vid")},
                 parent)
    , m_dialog(dialog)
{
    // The search field stays hidden in management mode; pickType shows it only for the pick.
    Edit1->hide();
    const auto makeButton = [this](const char* name, const QString& text) {
        return namedButton(this, name, text);
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    // This list has no check box, so nullptr is passed in its place.
    layOut(nullptr, {Button1, Button2, Button3}, Button4, QSize(460, 480));

    const auto guarded = [this](void (OperationTypesWindow::*handler)()) {
        return guardedSlot(m_ctx.guard, this, handler);
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&OperationTypesWindow::Button3Click));
    // A double-click runs the same guarded handler as the second button. It therefore picks in
    // pick mode and opens the rename dialog in management mode.
    new GridDoubleClick(*DBGrid1, guarded(&OperationTypesWindow::Button2Click));
}

void OperationTypesWindow::prepareManagement()
{
    Mode = ListMode::Management;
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
    db::Query& types = m_ctx.data.Vid_oper;
    // The guard also runs when exec throws. The next management opening therefore finds the search
    // field hidden, the filter off and the query closed.
    const auto restore = qScopeGuard([this, &types] {
        Button2->setDefault(false);
        Edit1->hide();
        types.setFiltered(false);
        types.close();
    });
    Mode = ListMode::Pick;
    // The pick is cleared first, so closing the window without a pick returns empty rather than
    // the previous pick.
    m_pick.reset();
    types.open();
    Button2->setText(QStringLiteral("Выбрать"));
    Button1->hide();
    Button3->hide();
    Button2->setDefault(true);
    Edit1->show();
    Edit1->clear();
    // exec returns once pick accepts or the window is closed.
    exec();
    return m_pick;
}

void OperationTypesWindow::Button1Click()
{
    m_dialog.startNew();
    m_dialog.exec();
}

void OperationTypesWindow::Button2Click()
{
    if (Mode == ListMode::Pick)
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
    // The dialog gets the trimmed name, and its Button1Click renames the row this list stands on.
    m_dialog.startChange(types.text(QStringLiteral("VID")).trimmed());
    m_dialog.exec();
}

void OperationTypesWindow::pick()
{
    const db::Query& types = m_ctx.data.Vid_oper;
    // The name and id are read from the current row; the window then closes with the pick set.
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
    const int id = types.integer(QStringLiteral("ID"));
    // The refusal comes before the question, so a type still in use is refused without asking. Its
    // use is read from the database for this id.
    if (const auto refusal = delete_refusal::forOperationType(
            types.text(QStringLiteral("VID")),
            delete_refusal::operationTypeUse(m_ctx.data.ADO_DB, id))) {
        m_ctx.messages.showError(*refusal, QStringLiteral("Удаление"));
        return;
    }
    if (!m_ctx.messages.askDelete(QStringLiteral("Удалить вид операции?")))
        return;
    // The delete runs at once on the shared connection, and the reopen drops the row from the
    // list.
    operation_types::remove(m_ctx.data.ADO_DB, id);
    types.reopen();
}
