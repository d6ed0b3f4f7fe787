#include "WorkerListWindow.h"

#include "GridDoubleClick.h"
#include "PrefixSearch.h"
#include "SearchKeyFilter.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "ui/GridBinding.h"
#include "ui/GuardedSlot.h"
#include "ui/QueryModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

WorkerListWindow::WorkerListWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Список рабочих"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Button2 = new QPushButton(QStringLiteral("Выбрать"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button4 = new QPushButton(QStringLiteral("Выход"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);

    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(
        new ui::QueryModel(m_ctx.data.Workers,
                           {{QStringLiteral("fio"), QStringLiteral("ФИО")},
                            {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность")}},
                           this));
    DBGrid1->setColumnWidth(0, 260);
    DBGrid1->setColumnWidth(1, 220);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 520);
    setTabOrder(Edit1, DBGrid1);

    Edit1->installEventFilter(
        new SearchKeyFilter(m_ctx.data.Workers, SearchKeyFilter::Swallow::EveryKeyDown, this));
    connect(Edit1, &QLineEdit::textChanged, this,
            guardedSlot(m_ctx.guard, this, &WorkerListWindow::Edit1Change));
    connect(Button2, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &WorkerListWindow::Button2Click));
    new GridDoubleClick(*DBGrid1, guardedSlot(m_ctx.guard, this, &WorkerListWindow::Button2Click));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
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
    if (Picked != 1)
        return std::nullopt;
    return WorkerPick{m_row};
}

void WorkerListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void WorkerListWindow::FormActivate()
{
    Picked = 0;
    m_row.reset();
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void WorkerListWindow::Button2Click()
{
    const db::Query& workers = m_ctx.data.Workers;
    std::optional<WorkerRow> row;
    if (!workers.isEmpty()) {
        // A code that is not a whole number stops the pick here, before anything is handed back.
        row = WorkerRow{workers.text(QStringLiteral("fio")).trimmed(),
                        workers.integer(QStringLiteral("id")),
                        workers.integer(QStringLiteral("p_id"))};
    }
    m_row = row;
    Picked = 1;
    accept();
}

void WorkerListWindow::Edit1Change()
{
    applyPrefixSearch(m_ctx.data.Workers, QStringLiteral("fio"), Edit1->text());
}
