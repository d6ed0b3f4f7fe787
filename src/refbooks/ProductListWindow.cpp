#include "ProductListWindow.h"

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

ProductListWindow::ProductListWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Изделия"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Button4 = new QPushButton(QStringLiteral("Выход"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);

    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(new ui::QueryModel(
        m_ctx.data.Izdel,
        {{QStringLiteral("MARKA"), QStringLiteral("Марка изделия")},
         {QStringLiteral("massa"), QStringLiteral("Коробки"), Qt::AlignLeft | Qt::AlignVCenter}},
        this));
    DBGrid1->setColumnWidth(0, 240);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(460, 520);
    setTabOrder(Edit1, DBGrid1);

    Edit1->installEventFilter(
        new SearchKeyFilter(m_ctx.data.Izdel, SearchKeyFilter::Swallow::ArrowsOnly, this));
    connect(Edit1, &QLineEdit::textChanged, this,
            guardedSlot(m_ctx.guard, this, &ProductListWindow::Edit1Change));
    new GridDoubleClick(*DBGrid1,
                        guardedSlot(m_ctx.guard, this, &ProductListWindow::DBGrid1DblClick));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<ProductPick> ProductListWindow::pickProduct()
{
    Mode = 1;
    m_pick.reset();
    db::Query& products = m_ctx.data.Izdel;
    products.open();
    Edit1->show();
    Edit1->clear();
    exec();
    Edit1->hide();
    products.close();
    return m_pick;
}

void ProductListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void ProductListWindow::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void ProductListWindow::DBGrid1DblClick()
{
    const db::Query& products = m_ctx.data.Izdel;
    m_pick = ProductPick{products.text(QStringLiteral("MARKA")).trimmed(),
                         products.integer(QStringLiteral("id"))};
    accept();
}

void ProductListWindow::Edit1Change()
{
    applyPrefixSearch(m_ctx.data.Izdel, QStringLiteral("marka"), Edit1->text());
}
