/*
 * Runs the norm editor for one operation. showFor points the query at the operation, re-reads the
 * model and opens the dialog modally, and NormGrid writes each cell as it is left. Save and Esc
 * commit any cell still in edit and re-read the operations query at its old row. The close box
 * discards the open editor. Delete drops the new row or removes a written one, then re-reads the
 * grid.
 */
#include "NormsWindow.h"

#include "NormGrid.h"
#include "NormStore.h"
#include "NormTableModel.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "db/Query.h"
#include "ui/GuardedSlot.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

NormsWindow::NormsWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_norm(new db::Query(context.data.ADO_DB, norm_store::selectSql(), this))
    , m_model(new NormTableModel(*m_norm, this))
{
    setObjectName(QStringLiteral("TForm22"));
    setWindowTitle(QStringLiteral("Норматив"));
    m_norm->setObjectName(QStringLiteral("norm"));

    DBGrid1 = new NormGrid(
        m_ctx.guard, m_ctx.messages, *m_model, [this] { return m_operationId; }, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Нормы"));
    DBGrid1->setColumnWidth(0, 110);
    DBGrid1->setColumnWidth(1, 110);
    DBGrid1->setColumnWidth(2, 110);

    // The buttons take no focus from a cell being edited: they write it themselves.
    Button1 = new QPushButton(QStringLiteral("Сохранить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setFocusPolicy(Qt::TabFocus);
    Button2 = new QPushButton(QStringLiteral("Удалить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setFocusPolicy(Qt::TabFocus);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    connect(Button1, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &NormsWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &NormsWindow::Button2Click));
}

void NormsWindow::prepareFor(int operationId)
{
    m_operationId = operationId;
    // The query is closed before its parameter changes, and the model's reload reopens it with the
    // new o_id.
    m_norm->close();
    m_norm->setParam(QStringLiteral("o_id"), operationId);
    m_model->dropNewRow(); // a row started and left untouched last time is not carried over
    m_model->reload();
    // After reload the model holds at least one row (the new row if nothing was read), so the
    // first cell exists.
    DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void NormsWindow::showFor(int operationId)
{
    prepareFor(operationId);
    exec();
}

void NormsWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc saves as Enter does; only the close box leaves without saving.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NormsWindow::reject()
{
    DBGrid1->discardEditor();
    QDialog::reject();
}

void NormsWindow::Button1Click()
{
    // A refused value keeps the dialog open with the cell in edit.
    if (!DBGrid1->commitEditor())
        return;
    db::Query& operations = m_ctx.data.Oper;
    // The row number is taken before the re-read, which can move the current row, and it is
    // restored after.
    const int row = operations.rowNumber();
    operations.reopen();
    operations.goToRow(row);
    accept();
}

void NormsWindow::Button2Click()
{
    const int row = DBGrid1->currentIndex().row();
    if (m_model->isNewRow(row))
        m_model->dropNewRow();
    else if (m_model->writtenRowCount() > 1)
        m_model->removeWritten(row, m_operationId);
    // Re-reading shows the result, including a deletion that the server refused.
    DBGrid1->reload();
}
