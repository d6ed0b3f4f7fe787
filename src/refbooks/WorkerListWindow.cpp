/*
 * Sets up the worker list as a picker with a pick button and runs it modally to hand back a
 * worker's name, id and person id. pickWorker opens the Workers query, shows the pick button and
 * an empty search field and blocks in exec(). FormActivate clears the earlier result, and
 * Button2Click, reached by the button or a double-click, reads the current row, sets Picked to 1
 * and accepts. After exec() the query is closed and Picked decides between no pick and a pick that
 * may carry no row.
 */
#include "WorkerListWindow.h"

#include "GridDoubleClick.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "ui/GuardedSlot.h"
#include <QTableView>

#include <QLineEdit>
#include <QPushButton>

WorkerListWindow::WorkerListWindow(AppContext& context, QWidget* parent)
    : ListWindow(
          context, context.data.Workers,
          {"TForm5",
           QStringLiteral("Список рабочих"),
           {{QStringLiteral("fio"), QStringLiteral("ФИО"), {}, false, 0, 260},
            {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"), {}, false, 0, 220}},
           SearchKeyFilter::Swallow::EveryKeyDown,
           QStringLiteral("fio")},
          parent)
{
    Mode = ListMode::Pick;
    Button2 = new QPushButton(QStringLiteral("Выбрать"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button4 = new QPushButton(QStringLiteral("Выход"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);
    layOut(nullptr, {Button2}, Button4, QSize(560, 520));

    connect(Button2, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &WorkerListWindow::Button2Click));
    new GridDoubleClick(*DBGrid1, guardedSlot(m_ctx.guard, this, &WorkerListWindow::Button2Click));
}

std::optional<WorkerPick> WorkerListWindow::pickWorker()
{
    db::Query& workers = m_ctx.data.Workers;
    workers.open();
    Button2->setText(QStringLiteral("Выбрать"));
    Button2->setDefault(true);
    Button2->show();
    Edit1->show();
    Edit1->clear();
    exec();
    workers.close();
    // Picked becomes 1 only in Button2Click and is reset by FormActivate, so leaving with Выход
    // returns empty.
    if (Picked != 1)
        return std::nullopt;
    return WorkerPick{m_row};
}

void WorkerListWindow::FormActivate()
{
    // Cleared so that the result of an earlier pick does not come back from this one.
    Picked = 0;
    m_row.reset();
    ListWindow::FormActivate();
}

void WorkerListWindow::Button2Click()
{
    const db::Query& workers = m_ctx.data.Workers;
    std::optional<WorkerRow> row;
    // On an empty list no row is read, yet the pick still completes with Picked set, handing back
    // a WorkerPick without a row; p_id is read as a number and rounded to 64 bits, so keys of
    // fifteen digits fit.
    if (!workers.isEmpty()) {
        // A code that is not a whole number stops the pick here, before anything is handed back.
        row = WorkerRow{workers.text(QStringLiteral("fio")).trimmed(),
                        workers.integer(QStringLiteral("id")),
                        qRound64(workers.number(QStringLiteral("p_id")))};
    }
    // Stored before Picked is set, so pickWorker finds both once exec() returns.
    m_row = row;
    Picked = 1;
    accept();
}
