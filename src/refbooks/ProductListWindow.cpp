/*
 * Sets up the product list as a pick-only window and runs it modally to hand back a product's mark
 * and id. pickProduct clears the last pick, opens the shared Izdel query, shows the search field
 * and blocks in exec(). A double-click, activation in the grid and Enter in the search field all
 * lead to DBGrid1DblClick, which reads the query's current row, stores the pick and accepts. The
 * query is closed only after exec() returns, so the pick is read while it is still open.
 */
#include "ProductListWindow.h"

#include "GridDoubleClick.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "ui/GuardedSlot.h"
#include <QTableView>

#include <QLineEdit>
#include <QPushButton>

ProductListWindow::ProductListWindow(AppContext& context, QWidget* parent)
    : ListWindow(
          context, context.data.Izdel,
          {"TForm3",
           QStringLiteral("Изделия"),
           {{QStringLiteral("MARKA"), QStringLiteral("Марка изделия"), {}, false, 0, 240},
            {QStringLiteral("massa"), QStringLiteral("Коробки"), Qt::AlignLeft | Qt::AlignVCenter}},
           SearchKeyFilter::Swallow::ArrowsOnly,
           QStringLiteral("marka")},
          parent)
{
    Mode = ListMode::Pick;
    // Hidden between picks; pickProduct shows it only for the time of exec().
    Edit1->hide();
    Button4 = new QPushButton(QStringLiteral("Выход"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);
    layOut(nullptr, {}, Button4, QSize(460, 520));

    new GridDoubleClick(*DBGrid1,
                        guardedSlot(m_ctx.guard, this, &ProductListWindow::DBGrid1DblClick));
    // The list has no pick button: Enter in the grid or the search field picks.
    connect(DBGrid1, &QAbstractItemView::activated, this,
            guardedSlot(m_ctx.guard, this, &ProductListWindow::DBGrid1DblClick));
    connect(Edit1, &QLineEdit::returnPressed, this,
            guardedSlot(m_ctx.guard, this, &ProductListWindow::DBGrid1DblClick));
}

std::optional<ProductPick> ProductListWindow::pickProduct()
{
    // Cleared first, so a window closed without a pick returns empty rather than the previous
    // pick.
    m_pick.reset();
    db::Query& products = m_ctx.data.Izdel;
    products.open();
    Edit1->show();
    Edit1->clear();
    // Blocks until DBGrid1DblClick accepts or the window is closed; the query stays open meanwhile
    // because the pick reads its current row.
    exec();
    Edit1->hide();
    products.close();
    return m_pick;
}

void ProductListWindow::DBGrid1DblClick()
{
    // The current row of the same Izdel query the list was built on.
    const db::Query& products = m_ctx.data.Izdel;
    m_pick = ProductPick{products.text(QStringLiteral("MARKA")).trimmed(),
                         products.integer(QStringLiteral("id"))};
    accept();
}
