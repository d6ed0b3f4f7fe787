/*
 * Runs the hours timesheet dialog: one tab and grid per shift, each bound to that shift's query,
 * plus month and year boxes and actions to refresh, rebuild, print and export. Any month choice
 * goes through MonthChange, which re-parameterises all three shift queries and models before
 * reopening them. Printing and the export read the month through the separate H_Tabel query and
 * close it when done. Closing the dialog closes all shift queries.
 */
#include "timesheet_window/TimesheetWindow.h"

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "monthclose/MonthCloseBox.h"
#include "rows/QueryRowSource.h"
#include "timesheet_window/MonthGrid.h"
#include "timesheet_window/TimesheetExport.h"
#include "timesheet_window/TimesheetModel.h"
#include "ui/GridBinding.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TimesheetWindow::TimesheetWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , H_Tabel(context.data.ADO_DB, QString::fromUtf8(layouts::TimesheetLayout::QuerySql))
    , m_ctx(context)
    , m_store(context.data)
    , m_showPreview(report::modalPreview(this))
{
    setObjectName(QStringLiteral("TForm19"));
    setWindowTitle(QStringLiteral("Табель по времени"));
    H_Tabel.setObjectName(QStringLiteral("H_Tabel"));
    buildControls();

    // m_choosing is set while prepare fills both boxes. This way, only the final choice reloads
    // the grids, not each intermediate index.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_choosing)
            m_ctx.guard.run([this] { MonthChange(); });
    });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_choosing)
            m_ctx.guard.run([this] { MonthChange(); });
    });
    connect(Button5, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &TimesheetWindow::Button5Click));
    connect(Button1, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &TimesheetWindow::Button1Click));
    connect(Button6, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &TimesheetWindow::Button6Click));
    connect(Button2, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &TimesheetWindow::Button2Click));
    connect(Button4, &QPushButton::clicked, this, &TimesheetWindow::reject);
    connect(MonthClose, &MonthCloseBox::journalDateRequested, this, [this](const QDate& date) {
        reject();
        emit journalDateRequested(date);
    });
    // finished fires for accept, reject and done alike, so the shift queries never stay open after
    // the dialog.
    connect(this, &QDialog::finished, this, [this] { closeGrids(); });
}

void TimesheetWindow::buildControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Смены"));
    PageControl1->tabBar()->setAccessibleName(QStringLiteral("Смены"));
    PageControl1->addTab(buildFirstTab(), QStringLiteral("Смена №1"));
    for (int shift = 2; shift <= 3; ++shift) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(shift));
        auto* grid = new QTableView(page);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(shift));
        grid->setAccessibleName(QStringLiteral("Смена №%1").arg(shift));
        (shift == 2 ? DBGrid2 : DBGrid3) = grid;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid);
        PageControl1->addTab(page, QStringLiteral("Смена №%1").arg(shift));
    }

    // DBGrid1 must already exist here, which is why buildFirstTab runs inside the tab setup above.
    const std::array<QTableView*, 3> grids{DBGrid1, DBGrid2, DBGrid3};
    for (int shift = 1; shift <= 3; ++shift) {
        QTableView* grid = grids[shift - 1];
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* binding = new ui::GridBinding(*grid, this);
        // Each model wraps the data module's query for its shift. The grids therefore show
        // whatever MonthChange and the refresh open in those queries.
        m_models[shift - 1] = new TimesheetModel(m_ctx.data.hTabel(shift), this);
        binding->setModel(m_models[shift - 1]);
    }

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(month_grid::monthNames());
    // The month and year lists have no label beside them.
    ComboBox1->setAccessibleName(QStringLiteral("Месяц"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(month_grid::years(m_ctx.clock.today()));
    ComboBox2->setAccessibleName(QStringLiteral("Год"));
    Button6 = namedButton(this, "Button6", QStringLiteral("Печать"));
    Button5 = namedButton(this, "Button5", QStringLiteral("Обновить"));
    Button4 = namedButton(this, "Button4", QStringLiteral("Выход"));
    MonthClose = new MonthCloseBox(m_ctx, this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ComboBox1);
    bottom->addWidget(ComboBox2);
    bottom->addWidget(MonthClose);
    bottom->addWidget(Button5);
    bottom->addStretch();
    bottom->addWidget(Button6);
    bottom->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(1200, 640);
}

QWidget* TimesheetWindow::buildFirstTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid1 = new QTableView(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Смена №1"));
    Button1 = namedButton(page, "Button1", QStringLiteral("Перестроить"));
    PB = new QProgressBar(page);
    PB->setObjectName(QStringLiteral("PB"));
    PB->hide();
    Button2 = namedButton(page, "Button2", QStringLiteral("Excel"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(Button1);
    actions->addWidget(PB, 1);
    actions->addStretch();
    actions->addWidget(Button2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(actions);
    return page;
}

void TimesheetWindow::prepare(const QDate& journalDate)
{
    {
        m_choosing = true;
        const auto done = qScopeGuard([this] { m_choosing = false; });
        // The year list is rebuilt from today's date each time, so a dialog kept across a new year
        // still offers the year after it.
        ComboBox2->clear();
        ComboBox2->addItems(month_grid::years(m_ctx.clock.today()));
        // For example, a journal date in March selects item 2, because months are listed from
        // January at item 0.
        ComboBox1->setCurrentIndex(journalDate.month() - 1);
        QStringList years;
        for (int i = 0; i < ComboBox2->count(); ++i)
            years << ComboBox2->itemText(i);
        ComboBox2->setCurrentIndex(month_grid::yearIndex(years, journalDate.year()));
    }
    // Runs once, after both boxes hold their final values and m_choosing is false again.
    MonthChange();
}

int TimesheetWindow::month() const
{
    return ComboBox1->currentIndex() + 1;
}

int TimesheetWindow::year() const
{
    // Read from the text, not the index, because the list does not start at year 0.
    return ComboBox2->currentText().toInt();
}

void TimesheetWindow::MonthChange()
{
    const WaitCursor wait;
    // Every shift takes the new month before anything is read: when a read
    // fails, "Обновить" and "Перестроить" then read the new month for all of
    // them, and the month box never stays on the old month.
    for (int shift = 1; shift <= 3; ++shift) {
        db::Query& query = m_ctx.data.hTabel(shift);
        // Each query is closed before its parameters change. openGrids reopens all three only
        // after every shift and model holds the new month.
        query.close();
        query.setParam(QStringLiteral("mnth"), month());
        query.setParam(QStringLiteral("yea"), year());
        m_models[shift - 1]->setMonth(month(), year());
    }
    MonthClose->showMonth(year(), month());
    openGrids();
}

void TimesheetWindow::setMonthManager(bool manager)
{
    MonthClose->setManager(manager);
}

void TimesheetWindow::closeGrids()
{
    for (int shift = 1; shift <= 3; ++shift)
        m_ctx.data.hTabel(shift).close();
}

void TimesheetWindow::openGrids()
{
    for (int shift = 1; shift <= 3; ++shift)
        m_ctx.data.hTabel(shift).open();
}

void TimesheetWindow::Button5Click()
{
    const WaitCursor wait;
    closeGrids();
    openGrids();
}

void TimesheetWindow::Button1Click()
{
    // The bar is sized to the month's days before the rebuild, e.g. 30 for a 30-day month. The
    // store can change its maximum and position through the two callbacks.
    const int days = QDate(year(), month(), 1).daysInMonth();
    PB->setRange(0, days);
    PB->setValue(1);
    PB->show();
    const WaitCursor wait;
    TimesheetStore::Progress progress{[this](int maximum) { PB->setMaximum(maximum); },
                                      [this](int position) { PB->setValue(position); }};
    try {
        // closeGrids is handed to the store rather than called here, so the store decides when the
        // shift queries close.
        m_store.RebuildMonth(month(), year(), progress, [this] { closeGrids(); });
    } catch (...) {
        // The month stays as it was: show it again, then report the failure.
        PB->hide();
        // A failure while reopening is swallowed, so the rebuild's own exception is the one that
        // reaches the caller.
        try {
            closeGrids();
            openGrids();
        } catch (...) {
        }
        throw;
    }
    openGrids();
    PB->hide();
}

void TimesheetWindow::openMonthData()
{
    H_Tabel.close();
    H_Tabel.setParam(QStringLiteral("mnth"), month());
    H_Tabel.setParam(QStringLiteral("yea"), year());
    H_Tabel.open();
}

void TimesheetWindow::Button6Click()
{
    // Declared first so it runs last: H_Tabel closes after the report, even when opening the query
    // or showing the report throws.
    const auto close = qScopeGuard([this] { H_Tabel.close(); });
    {
        // The wait cursor covers only opening the query, not the report shown afterwards.
        const WaitCursor wait;
        openMonthData();
    }
    TForm15.setTitle(month_grid::monthNames().at(month() - 1) + QLatin1Char(' ') +
                     QString::number(year()) + QStringLiteral(" г."));
    rows::QueryRowSource rows(H_Tabel);
    report::showReport(TForm15.definition(), rows, TForm15.previewZoom(), m_showPreview, this);
}

void TimesheetWindow::setActionsEnabled(bool enabled)
{
    // Exit is left out, so the user can still ask to close during an export. reject then holds
    // that close back.
    for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                             static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6),
                             static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                             static_cast<QWidget*>(MonthClose)})
        control->setEnabled(enabled);
}

void TimesheetWindow::reject()
{
    // While an export runs, holdsBack records the request and returns true. The close happens when
    // the export's guard ends.
    if (!m_export.holdsBack())
        QDialog::reject();
}

void TimesheetWindow::Button2Click()
{
    if (!m_ctx.spreadsheet)
        return;
    // Declared before the other guards, so it is destroyed last. The actions are re-enabled and
    // H_Tabel is closed before any held-back close calls reject again.
    const auto closeWhenDone = m_export.during([this] { reject(); });
    openMonthData();
    const auto close = qScopeGuard([this] { H_Tabel.close(); });
    // The window answers the user while the rows are written, but nothing may
    // start another action on the same month meanwhile.
    setActionsEnabled(false);
    const auto enable = qScopeGuard([this] { setActionsEnabled(true); });
    const bool written = timesheet_export::run(
        H_Tabel, month(), year(), *m_ctx.spreadsheet, [this](int done, int total) {
            Button2->setText(QStringLiteral("Excel (%1 из %2)").arg(done).arg(total));
            // Lets the window repaint and take clicks between rows. This is why the actions are
            // disabled and closing is held back.
            QCoreApplication::processEvents();
        });
    Q_UNUSED(written); // a workbook that could not be opened was already reported
}

void TimesheetWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Restores the caption after an export once the window is active again. The enabled check
    // keeps the progress caption while an export is still running.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Button2->isEnabled())
        Button2->setText(QStringLiteral("Excel"));
}
