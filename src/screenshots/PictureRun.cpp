#include "PictureRun.h"

#include "GuidePicture.h"
#include "app/ProgramWindows.h"
#include "app/SettingsDialog.h"
#include "chart/OutputChartWindow.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "db/Query.h"
#include "editor/LookupCombo.h"
#include "editor/MaterialDialog.h"
#include "editor/RecordEditor.h"
#include "editor/RecordHistory.h"
#include "journal/JournalWindow.h"
#include "preview/ReportPreview.h"
#include "refbooks/RefbookWindows.h"
#include "reports/ReportWindow.h"
#include "timesheet_window/TimesheetWindow.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>

namespace {

// The demo's server is a socket folder of whoever runs it; the pictures show
// the name a workshop's server would have.
const QString shownServer = QStringLiteral("db.plant");

void showServerAs(QWidget& window, const QString& server, const QString& shown)
{
    window.setWindowTitle(window.windowTitle().replace(server, shown));
    for (QLabel* label : window.findChildren<QLabel*>())
        label->setText(label->text().replace(server, shown));
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        edit->setText(edit->text().replace(server, shown));
}

// Labels that took new texts grow only once their layouts have run, one
// level at a time; a single pass of the event loop may leave them clipped.
void settle()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// One number from the demo, 0 when the statement finds none.
int demoNumber(db::Connection& connection, const QString& sql)
{
    db::Query query(connection, sql);
    query.open();
    return query.isEmpty() || query.isNull(QStringLiteral("n"))
               ? 0
               : query.integer(QStringLiteral("n"));
}

// The pages of a report as the preview shows them, at a size that reads in a guide.
void showPreview(report::LayoutRun& run, report::PreviewZoom zoom,
                 const std::function<void(QWidget&)>& take)
{
    report::ReportPreview preview(run, zoom);
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 720);
    preview.show();
    // The picture shows the whole report's page count.
    while (preview.layingOut())
        QApplication::processEvents();
    take(preview);
    preview.hide();
}

} // namespace

PictureRun::PictureRun(AppContext& context, QString server, QString folder)
    : m_ctx(context)
    , m_server(std::move(server))
    , m_folder(std::move(folder))
{
}

void PictureRun::fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    m_failed = true;
}

void PictureRun::take(QWidget& window, const QString& name)
{
    if (m_failed)
        return;
    showServerAs(window, m_server, shownServer);
    settle();
    const QString file = QDir(m_folder).filePath(name);
    if (!guide_picture::save(window.grab().toImage(), file))
        return fail(QStringLiteral("cannot write ") + file);
    m_written << name;
}

bool PictureRun::run()
{
    ProgramWindows windows(m_ctx, QString(), QString());
    m_windows = &windows;
    // A database error is printed, as the program would show it, and spoils the run.
    if (!m_ctx.guard.run([this] { takeLoginAndSettings(); }))
        fail(QStringLiteral("the login window could not be drawn"));
    // "Вход" shows the journal modally: its windows are drawn while it runs.
    bool journalShown = false;
    QTimer::singleShot(0, &windows.journal, [this, &windows, &journalShown] {
        journalShown = true;
        if (!m_ctx.guard.run([this] { takeJournalAndItsWindows(); }))
            fail(QStringLiteral("the journal's windows could not be drawn"));
        windows.journal.Button4->click();
    });
    windows.login.Button1->click();
    m_windows = nullptr;
    if (!journalShown)
        fail(QStringLiteral("the journal did not open after the login"));
    return !m_failed;
}

void PictureRun::takeLoginAndSettings()
{
    LoginWindow& login = m_windows->login;
    login.show();
    login.Edit1->setText(QStringLiteral("ivanova"));
    login.Edit2->setText(QStringLiteral("parol"));
    take(login, QStringLiteral("login.png"));

    SettingsDialog& settings = *login.Settings;
    settings.prepare();
    settings.show();
    take(settings, QStringLiteral("settings.png"));
    settings.hide();
}

void PictureRun::takeJournalAndItsWindows()
{
    JournalWindow& journal = m_windows->journal;
    journal.resize(1270, 680);
    const int record = demoNumber(
        m_ctx.data.ADO_DB,
        QStringLiteral("select min(id_smena)::integer as n from accounts_dep.person_temp"));
    if (record == 0 || !journal.CurrentShiftQuery().locate(QStringLiteral("id"), record))
        return fail(QStringLiteral("the demo has no record with a brigade: run pictures.sql"));
    take(journal, QStringLiteral("journal.png"));
    takeEditor(record);
    takeMaterial(record);
    takeTimesheet();
    takeReports();
}

void PictureRun::takeEditor(int recordId)
{
    RecordEditor& editor = m_windows->editor;
    // Viewing shows the brigade too: a change opening leaves its list empty.
    if (!editor.prepareView() || editor.RecordId != recordId)
        return fail(QStringLiteral("the editor did not open the record ") +
                    QString::number(recordId));
    editor.show();
    take(editor, QStringLiteral("editor.png"));
    // Opened, the history takes its room from the lists above unless the window grows.
    const QSize folded = editor.size();
    editor.History->HistoryToggle->click();
    editor.resize(folded.width(), folded.height() + 280);
    take(editor, QStringLiteral("editor-history.png"));
    editor.History->HistoryToggle->click();
    editor.resize(folded);
}

void PictureRun::takeMaterial(int recordId)
{
    RecordEditor& editor = m_windows->editor;
    MaterialDialog& material = editor.materialDialog();
    material.prepare(editor.RecordId, editor.i_id, editor.Edit3->text());
    material.show();
    material.LCB_id_gds_use->setKey(demoNumber(
        m_ctx.data.ADO_DB, QStringLiteral("select id_gds_use::integer as n from "
                                          "accounts_dep.smena_gds_use where id_smena = %1 "
                                          "order by id limit 1")
                               .arg(recordId)));
    m_ctx.guard.run([&material] { material.goodsChosen(); });
    take(material, QStringLiteral("material.png"));
    material.hide();
    editor.Button2->click();
}

void PictureRun::takeTimesheet()
{
    TimesheetWindow& timesheet = m_windows->timesheet;
    timesheet.setMonthManager(false);
    timesheet.prepare(today());
    timesheet.resize(1100, 600);
    timesheet.show();
    take(timesheet, QStringLiteral("timesheet.png"));
    timesheet.hide();
}

void PictureRun::takeReports()
{
    ReportWindow& reports = m_windows->reports;
    reports.setMonthManager(false);
    reports.prepare();
    reports.show();
    take(reports, QStringLiteral("reports.png"));

    const auto takeAs = [this](const QString& name) {
        return [this, name](report::LayoutRun& run, report::PreviewZoom zoom) {
            showPreview(run, zoom, [this, &name](QWidget& w) { take(w, name); });
        };
    };
    reports.setShowPreview(takeAs(QStringLiteral("report-workers.png")));
    reports.Button4->click();
    reports.setShowChart([this](OutputChartWindow& window) {
        window.resize(1200, 860);
        window.show();
        take(window, QStringLiteral("chart.png"));
        window.hide();
    });
    reports.Button8->click();

    // The change log of the demo's today: the writes of pictures.sql.
    reports.DTPicker1->setDate(today());
    reports.DTPicker2->setDate(today().addDays(1));
    reports.setShowPreview(takeAs(QStringLiteral("change-log.png")));
    reports.ButtonHistory->click();
    reports.hide();
}
