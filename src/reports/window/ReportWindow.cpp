/*
 * The report dialog. The user picks a product kind and a period, then prints reports, shows the
 * output chart, or exports products or the change log to the context's spreadsheet. For a month
 * manager, it also shows the closing state of the period's start month. Each button slot runs
 * through m_ctx.guard. Printed reports and the chart read from m_ctx.data.reportReading() and
 * carry a reading note when reports are read apart. Exports hold an m_export guard for their whole
 * run, which reject() consults, and they pump only non-input events so their progress repaints.
 */
#include "reports/ReportWindow.h"

#include "chartdata/OutputChartQueries.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "db/DatabaseError.h"
#include "db/ReadingSource.h"
#include "engine/MemoryRowSource.h"
#include "monthclose/MonthCloseBox.h"
#include "period/PeriodQuery.h"
#include "period/ReadingNote.h"
#include "reports/ChangeLogReport.h"
#include "reports/ProductExport.h"
#include "rows/QueryRowSource.h"
#include "spreadsheet/Spreadsheet.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

ReportWindow::ReportWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , XLS_Rep(context.data.ADO_DB, product_export::sql())
    , m_ctx(context)
    , m_showPreview(report::modalPreview(this))
    , m_showChart([](OutputChartWindow& window) { window.exec(); })
{
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(QStringLiteral("Отчеты"));
    XLS_Rep.setObjectName(QStringLiteral("XLS_Rep"));
    buildControls();

    connect(Button4, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button4Click));
    connect(Button2, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button2Click));
    connect(Button1, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button1Click));
    connect(Button3, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button3Click));
    connect(Button7, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button7Click));
    connect(Button6, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button6Click));
    connect(Button8, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::Button8Click));
    connect(ButtonHistory, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::ButtonHistoryClick));
    connect(ButtonHistoryExcel, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &ReportWindow::ButtonHistoryExcelClick));
    // Button5 is not guarded: it goes straight to the overridden reject().
    connect(Button5, &QPushButton::clicked, this, &ReportWindow::reject);
    // Only a change of month or year refreshes the month box, so moving the day within the shown
    // month does nothing. Nothing is shown before setMonthManager(true).
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_monthManager &&
            (date.year() != m_shownMonth.year() || date.month() != m_shownMonth.month()))
            m_ctx.guard.run([this] { showStartMonth(); });
    });
    connect(MonthClose, &MonthCloseBox::journalDateRequested, this, [this](const QDate& date) {
        // reject() may be held back by a running export, but the signal is emitted either way.
        reject();
        emit journalDateRequested(date);
    });
}

void ReportWindow::buildControls()
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Вид продукции"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioAll = new QRadioButton(QStringLiteral("Все"), RadioGroup1);
    RadioFinished = new QRadioButton(QStringLiteral("Готовая продукция"), RadioGroup1);
    RadioBlanks = new QRadioButton(QStringLiteral("Заготовки"), RadioGroup1);
    RadioAll->setObjectName(QStringLiteral("RadioGroup1Item0"));
    RadioFinished->setObjectName(QStringLiteral("RadioGroup1Item1"));
    RadioBlanks->setObjectName(QStringLiteral("RadioGroup1Item2"));
    // Checking Все makes kindIndex() return 0 until the user picks another kind.
    RadioAll->setChecked(true);
    auto* kinds = new QVBoxLayout(RadioGroup1);
    for (QRadioButton* radio : {RadioAll, RadioFinished, RadioBlanks})
        kinds->addWidget(radio);

    GroupBox1 = new QGroupBox(QStringLiteral("Период отбора"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    const auto makePicker = [this](const char* name) {
        auto* picker = new QDateEdit(GroupBox1);
        picker->setObjectName(QString::fromLatin1(name));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return picker;
    };
    DTPicker1 = makePicker("DTPicker1");
    DTPicker2 = makePicker("DTPicker2");
    auto* period = new QFormLayout(GroupBox1);
    period->addRow(QStringLiteral("с"), DTPicker1);
    period->addRow(QStringLiteral("по"), DTPicker2);

    Button4 = namedButton(this, "Button4", QStringLiteral("Отчет по рабочим"));
    Button2 = namedButton(this, "Button2", QStringLiteral("Отчет по продукции"));
    Button1 = namedButton(this, "Button1", QStringLiteral("Детальный отчет по рабочим"));
    Button3 = namedButton(this, "Button3", QStringLiteral("Детальный отчет по продукции"));
    Button7 = namedButton(this, "Button7", QStringLiteral("Детальный отчет по заявкам"));
    Button8 = namedButton(this, "Button8", QStringLiteral("Диаграмма"));
    // The text follows the progress format used by Button6Click, starting at 0 of 0.
    Button6 = namedButton(this, "Button6", QStringLiteral("Excel (0 из 0)"));
    ButtonHistory = namedButton(this, "ButtonHistory", QStringLiteral("Журнал изменений"));
    ButtonHistoryExcel =
        namedButton(this, "ButtonHistoryExcel", QStringLiteral("Журнал изменений в Excel"));
    Button5 = namedButton(this, "Button5", QStringLiteral("Выход"));

    GroupMonth = new QGroupBox(QStringLiteral("Месяц начала периода"), this);
    GroupMonth->setObjectName(QStringLiteral("GroupMonth"));
    MonthClose = new MonthCloseBox(m_ctx, GroupMonth);
    MonthClose->setManager(true);
    (new QHBoxLayout(GroupMonth))->addWidget(MonthClose);
    // Stays hidden until setMonthManager(true).
    GroupMonth->hide();

    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioGroup1);
    choices->addWidget(GroupBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    for (QPushButton* button : {Button4, Button2, Button1, Button3, Button7, Button8, Button6,
                                ButtonHistory, ButtonHistoryExcel})
        layout->addWidget(button);
    layout->addWidget(GroupMonth);
    layout->addWidget(Button5);
    // SetFixedSize makes the dialog follow its contents, so showing or hiding GroupMonth resizes
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ReportWindow::prepare()
{
    // The default period comes from report_period::previousMonth of the clock's date.
    const report_period::Period period = report_period::previousMonth(m_ctx.clock.today());
    DTPicker1->setDate(period.start);
    DTPicker2->setDate(period.end);
    // This call covers the case where setDate left the month as shown, so the dateChanged handler
    // did not refresh the box.
    if (m_monthManager)
        showStartMonth();
}

void ReportWindow::setMonthManager(bool manager)
{
    m_monthManager = manager;
    GroupMonth->setVisible(manager);
}

void ReportWindow::showStartMonth()
{
    const QDate start = DTPicker1->date();
    // m_shownMonth is the value the DTPicker1 handler compares against.
    m_shownMonth = start;
    GroupMonth->setTitle(
        QStringLiteral("Месяц %1").arg(month_closing::monthText(start.year(), start.month())));
    MonthClose->showMonth(start.year(), start.month());
}

int ReportWindow::kindIndex() const
{
    // 0 means all, 1 finished products and 2 blanks, following the radio order;
    // report_period::applyTo receives this value.
    if (RadioFinished->isChecked())
        return 1;
    if (RadioBlanks->isChecked())
        return 2;
    return 0;
}

void ReportWindow::setPeriodAndKind(db::Query& query) const
{
    report_period::applyTo(query, period(), kindIndex());
}

report_period::Period ReportWindow::period() const
{
    return {DTPicker1->date(), DTPicker2->date()};
}

void ReportWindow::printReport(layouts::ReportLayout& layout, const QString& titleText)
{
    db::Connection& reading = m_ctx.data.reportReading();
    // Each print builds a fresh query on the report reading connection, and the note is read from
    // that same connection before the query opens.
    db::Query query(reading, layout.querySql());
    query.setObjectName(layout.queryName());
    setPeriodAndKind(query);
    QString note;
    {
        // The wait cursor covers only the reading, not the preview shown afterwards.
        const WaitCursor wait;
        note = readingNote(reading);
        query.open();
    }
    layout.setTitle(report_period::title(titleText, period()));
    rows::QueryRowSource rows(query);
    report::showReport(layout.definitionNoting(note), rows, layout.previewZoom(), m_showPreview,
                       this);
}

void ReportWindow::Button4Click()
{
    printReport(TForm16, QStringLiteral("   Отчет по рабочим за период с "));
}

void ReportWindow::Button2Click()
{
    printReport(TForm17, QStringLiteral("   Отчет по продукции за период с "));
}

void ReportWindow::Button1Click()
{
    printReport(TForm20, QStringLiteral("   Детальный отчет по рабочим за период с "));
}

void ReportWindow::Button3Click()
{
    printReport(TForm21, QStringLiteral("   Детальный отчет по продукции за период с "));
}

void ReportWindow::Button7Click()
{
    printReport(TForm25, QStringLiteral("   Детальный отчет по заявкам за период с "));
}

void ReportWindow::reject()
{
    // When m_export.holdsBack() is true, the request is ignored. Button5, Escape and the month box
    // all reach this check.
    if (!m_export.holdsBack())
        QDialog::reject();
}

void ReportWindow::Button6Click()
{
    // Without a spreadsheet module there is nowhere to export, so the click does nothing.
    if (!m_ctx.spreadsheet)
        return;
    // Declared first, so it is destroyed last: after the rows are closed and the wait cursor is
    // restored.
    const auto closeWhenDone = m_export.during([this] { reject(); });
    const WaitCursor wait;
    // The reading connection is taken anew on each run rather than kept from an earlier one.
    XLS_Rep.setConnection(m_ctx.data.reportReading());
    setPeriodAndKind(XLS_Rep);
    XLS_Rep.open();
    // Closes the query on every exit from here on, including an exception thrown by the export.
    const auto closeRows = qScopeGuard([this] { XLS_Rep.close(); });
    const bool written =
        product_export::run(XLS_Rep, *m_ctx.spreadsheet, [this](int done, int total) {
            Button6->setText(QStringLiteral("Excel (%1 из %2)").arg(done).arg(total));
            // User input is excluded, so no click can start another action while cells are
            // written, yet the button text still repaints.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    Q_UNUSED(written); // a workbook that could not be opened was already reported
}

void ReportWindow::Button8Click()
{
    chart_data::OutputChart data;
    {
        const WaitCursor wait;
        db::Connection& reading = m_ctx.data.reportReading();
        const QString note = readingNote(reading);
        // The note and the chart data come from the same connection under one wait cursor.
        data = chart_data::loadOutputChart(reading, period(), kindIndex());
        data.readingNote = note;
    }
    // By default m_showChart runs the window modally; the chart data is moved into it.
    OutputChartWindow window(m_ctx, std::move(data), this);
    m_showChart(window);
}

QString ReportWindow::readingNote(db::Connection& reading) const
{
    // Empty when reports are not read apart, so no note is added.
    if (!m_ctx.data.readsReportsApart())
        return {};
    return report_period::readingNote(db::readingSource(reading));
}

std::optional<std::vector<HistoryEntry>> ReportWindow::changeLogEntries(QString* note)
{
    db::Connection& reading = m_ctx.data.reportReading();
    db::Query query(reading, ChangeLog.querySql());
    query.setObjectName(ChangeLog.queryName());
    // Kind 0: the change log is filtered by period only.
    report_period::applyTo(query, period(), 0);
    try {
        // Inside the try, so the cursor is restored before the error message is shown.
        const WaitCursor wait;
        if (note)
            *note = readingNote(reading);
        query.open();
    } catch (const db::DatabaseError& error) {
        // Only states that HistoryReader reads as no history become a message; any other database
        // error propagates to the caller.
        if (!HistoryReader::meansNoHistory(error.sqlState()))
            throw;
        m_ctx.messages.showError(
            QStringLiteral("Сервер не ведёт журнал изменений или не даёт его читать этой "
                           "учётной записи."));
        return std::nullopt;
    }
    std::vector<HistoryEntry> entries = HistoryReader::entriesOf(query);
    // The entries are read out before the query is closed, so they outlive it for showing or
    // exporting.
    query.close();
    return entries;
}

void ReportWindow::ButtonHistoryClick()
{
    QString note;
    const std::optional<std::vector<HistoryEntry>> entries = changeLogEntries(&note);
    if (!entries)
        return;
    ChangeLog.setTitle(
        report_period::title(QStringLiteral("   Журнал изменений за период с "), period()));
    // Rows are built in memory from change_log::reportRows, with columns named by fieldNames.
    report::MemoryRowSource rows(change_log::fieldNames(), change_log::reportRows(*entries));
    report::showReport(ChangeLog.definitionNoting(note), rows, ChangeLog.previewZoom(),
                       m_showPreview, this);
}

void ReportWindow::ButtonHistoryExcelClick()
{
    if (!m_ctx.spreadsheet)
        return;
    const auto closeWhenDone = m_export.during([this] { reject(); });
    // A workbook keeps its columns: the note goes to the printed log only.
    const std::optional<std::vector<HistoryEntry>> entries = changeLogEntries(nullptr);
    if (!entries)
        return;
    const WaitCursor wait;
    // No progress text is shown for the change log; the callback only keeps the window repainting.
    const bool written = change_log::exportTo(*entries, *m_ctx.spreadsheet, [](int, int) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    Q_UNUSED(written); // a workbook that could not be opened was already reported
}
