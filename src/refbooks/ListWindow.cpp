/*
 * Builds the shared frame of a list dialog. The constructor creates the search field and the grid
 * bound to the caller's query, and a subclass then calls layOut to place them with its own
 * buttons. Typing filters the rows through applyPrefixSearch on the setup's search field. A show
 * that the program itself requests focuses the field, and both steps run through the context's
 * guard. When the dialog finishes in management mode, the query is closed.
 */
#include "ListWindow.h"

#include "core/AppContext.h"
#include "db/Query.h"
#include "ui/GridBinding.h"
#include "ui/PrefixSearch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

ListWindow::ListWindow(AppContext& context, db::Query& query, const Setup& setup, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_query(query)
    , m_searchField(setup.searchField)
{
    setObjectName(QString::fromLatin1(setup.formName));
    setWindowTitle(setup.title);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Поиск"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(setup.title);
    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(new ui::QueryModel(m_query, setup.columns, this));

    // The filter is parented to the window, so it is deleted with it.
    Edit1->installEventFilter(new SearchKeyFilter(m_query, setup.keys, this));
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { m_ctx.guard.run([this] { Edit1Change(); }); });
    // Only management mode closes the query; in pick mode it stays open after the dialog finishes.
    connect(this, &QDialog::finished, this, [this] {
        if (Mode == ListMode::Management)
            m_query.close();
    });
}

void ListWindow::layOut(QWidget* besideSearch, const QList<QPushButton*>& buttons,
                        QPushButton* exitButton, QSize size)
{
    auto* top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    if (besideSearch)
        top->addWidget(besideSearch);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    buttonRow->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttonRow);
    resize(size);
    setTabOrder(Edit1, DBGrid1);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored, so the focus moves only when the program shows the dialog.
    if (!event->spontaneous())
        m_ctx.guard.run([this] { FormActivate(); });
}

void ListWindow::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void ListWindow::Edit1Change()
{
    applyPrefixSearch(m_query, m_searchField, Edit1->text());
}
