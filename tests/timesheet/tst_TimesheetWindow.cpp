/*
 * Drives the hour timesheet window over test data for March 2024 and checks its per-shift grids,
 * cell colouring, printed report, spreadsheet export and month rebuild. initTestCase seeds the
 * hour table once for the whole run. init builds a fresh TestApp with a fixed clock, an in-memory
 * spreadsheet and a window whose preview callback records the laid-out pages instead of showing
 * them; cleanup destroys them in reverse order. Each test calls prepare with a date to load that
 * month before touching buttons or models. The export tests also check that closing the window and
 * other actions wait while the export lets events through.
 */
#include "MemorySpreadsheet.h"
#include "PageInspection.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "XlsxReadBack.h"
#include "monthclose/MonthCloseBox.h"
#include "spreadsheet/XlsxSpreadsheet.h"
#include "timesheet_window/TimesheetModel.h"
#include "timesheet_window/TimesheetWindow.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QJsonArray>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Colour the grids use for zero-hour weekdays and for day titles past the month's end.
const QColor Silver(0xC0, 0xC0, 0xC0);
// Background the grids give to long days, such as the 11 and the 9 hours seeded here.
const QColor MoneyGreen(0xC0, 0xDC, 0xC0);

} // namespace

// The month grids, the print and the export of the hour timesheet over March 2024.
class TestTimesheetWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Puts the database back to its seeded state before the March rows are added; only
        // initTestCase writes these rows, so they hold for every test.
        m_admin.reset();
        // A second worker of the same name as 101.
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) "
                     "values (5, '105', 'Иванов И.И.', true)");
        // Workers 101 and 105 share a name, so merged output sums 8 + 11 + 3 + 2 + 5 = 29 hours
        // for that name, while worker 102 has 9; column dN holds the hours of day N.
        m_admin.exec(
            "insert into accounts_dep.h_tabel(w_id, smena, month, year, d2, d4, d5, d6, d7) "
            "values (101, 1, 3, 2024, 0, 8, 11, 0, 0),"
            "(101, 3, 3, 2024, 0, 3, 0, 0, 0),"
            "(101, 4, 3, 2024, 0, 0, 0, 2, 0)," // overtime: no tab, but printed
            "(105, 3, 3, 2024, 0, 0, 0, 0, 5),"
            "(102, 2, 3, 2024, 9, 0, 0, 0, 0)"); // 2 March 2024 is a Saturday
    }

    void init()
    {
        // The clock is pinned so that "today" is 20 March 2024 whatever the machine's date.
        m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        m_app->connectAsSys();
        m_sheet = std::make_unique<MemorySpreadsheet>(m_app->messages);
        // The window exports into this in-memory sheet unless a test swaps in another spreadsheet
        // before prepare.
        m_app->context.spreadsheet = m_sheet.get();
        m_window = std::make_unique<TimesheetWindow>(m_app->context);
        // Captures the report instead of opening a preview, so tests can read its pages, its zoom
        // and how many previews were asked for.
        m_window->setShowPreview([this](report::LayoutRun& run, report::PreviewZoom zoom) {
            m_pages = run.wholeReport();
            m_zoom = zoom;
            ++m_previews;
        });
        // Reset per test, so a count of 1 proves that test asked for exactly one preview.
        m_previews = 0;
    }
    void cleanup()
    {
        // The window goes first because it was built on the app's context, which points at the
        // sheet.
        m_window.reset();
        m_sheet.reset();
        m_app.reset();
    }

    void opensOnTheJournalsMonthWithAGridPerShift()
    {
        m_window->prepare(QDate(2024, 3, 20));
        QCOMPARE(m_window->ComboBox1->currentText(), QStringLiteral("Март"));
        QCOMPARE(m_window->ComboBox2->currentText(), QStringLiteral("2024"));
        // Shift 1 holds worker 101 and shift 2 holds worker 102, one row each.
        QCOMPARE(m_app->data.H_Tabel_1.rowCount(), 1);
        QCOMPARE(m_app->data.H_Tabel_2.rowCount(), 1);
        QCOMPARE(m_app->data.H_Tabel_3.rowCount(), 2); // two workers named alike stay apart
        // Column 32 is the row total, with days in columns 1 to 31, so worker 101 in shift 1 gives
        // 8 + 11 = 19.
        QCOMPARE(m_window->model(1).data(m_window->model(1).index(0, 32)).toString(),
                 QStringLiteral("19"));
    }

    void todaysYearCanBeChosen()
    {
        // Both the clock and the prepare date move to December 2026, so the year list must reach
        // past the seeded year.
        m_app->clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        m_window->prepare(QDate(2026, 12, 12));
        QCOMPARE(m_window->ComboBox2->currentText(), QStringLiteral("2026"));
        // The year list ends one year past today's year, which is 2027 here.
        QCOMPARE(m_window->ComboBox2->itemText(m_window->ComboBox2->count() - 1),
                 QStringLiteral("2027"));
        QCOMPARE(m_window->year(), 2026);
        QCOMPARE(m_window->month(), 12);
    }

    void cellsShowWeekendsFullDaysAndOvertime()
    {
        m_window->prepare(QDate(2024, 3, 20));
        TimesheetModel& first = m_window->model(1);
        // Columns are day numbers, so index(row, day) picks the cell for that day of the month.
        const auto foreground = [](TimesheetModel& model, int row, int day) {
            return model.data(model.index(row, day), Qt::ForegroundRole).value<QBrush>().color();
        };
        const auto bold = [](TimesheetModel& model, int row, int day) {
            return model.data(model.index(row, day), Qt::FontRole).value<QFont>().bold();
        };
        QCOMPARE(foreground(first, 0, 1), Silver);          // weekday zero
        // 2 March 2024 is a Saturday, so its zero is red rather than silver.
        QCOMPARE(foreground(first, 0, 2), QColor(Qt::red)); // Saturday zero
        QVERIFY(bold(first, 0, 4));                         // 8 hours
        QCOMPARE(foreground(first, 0, 4), QGuiApplication::palette().color(QPalette::WindowText));
        QVERIFY(bold(first, 0, 5)); // 11 hours
        QCOMPARE(first.data(first.index(0, 5), Qt::BackgroundRole).value<QBrush>().color(),
                 MoneyGreen);
        TimesheetModel& second = m_window->model(2);
        // The weekend red wins over the normal text colour even when hours were worked, while the
        // background still marks the long day.
        QCOMPARE(foreground(second, 0, 2), QColor(Qt::red)); // 9 on a Saturday stays red
        QCOMPARE(second.data(second.index(0, 2), Qt::BackgroundRole).value<QBrush>().color(),
                 MoneyGreen);
        // Day titles carry the weekend colour as well.
        QCOMPARE(first.headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::red));
    }

    void daysPastTheMonthsEndAreGreyedOut_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("April") << 4 << 2024 << 30;
        QTest::newRow("February 2023") << 2 << 2023 << 28;
        QTest::newRow("February 2024") << 2 << 2024 << 29;
    }
    void daysPastTheMonthsEndAreGreyedOut()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, lastDay);
        m_window->prepare(QDate(year, month, 10));
        TimesheetModel& model = m_window->model(1);
        // Checks from the day before the last through day 31, so both sides of the edge are seen.
        // For April 2024, days 29 and 30 must not be silver and day 31 must be.
        for (int day = lastDay - 1; day <= 31; ++day) {
            const QColor title =
                model.headerData(day, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color();
            QCOMPARE(title == Silver, day > lastDay);
        }
    }

    // The grid repaints the day titles in the new month's colours.
    void aNewMonthReachesTheGridsTitles()
    {
        m_window->prepare(QDate(2024, 3, 20));
        // Kept from the first month; the test relies on the grid showing the same model object
        // after the second prepare.
        QAbstractItemModel* shown = m_window->DBGrid1->model();
        QSignalSpy titles(shown, &QAbstractItemModel::headerDataChanged);
        m_window->prepare(QDate(2024, 4, 20));
        // Without this signal the view would keep painting the old month's title colours.
        QVERIFY(!titles.isEmpty());
        // April has 30 days, so title 31 turns silver.
        QCOMPARE(shown->headerData(31, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                 Silver);
    }

    void printAddsAllShiftsPerWorkerName()
    {
        m_window->prepare(QDate(2024, 3, 20));
        m_window->Button6->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(m_previews, 1);
        QCOMPARE(m_zoom, report::PreviewZoom::WholePage);
        QCOMPARE(m_pages.orientation, report::Orientation::Landscape);
        // Report labels are found by their element names; this title carries the month and year.
        QCOMPARE(page_inspection::trimmedCellTexts(m_pages, QStringLiteral("QRLabel33")).value(0),
                 QStringLiteral("Март 2024 г."));
        // Alike-named workers 101 and 105 print as one line, so only two names appear, in this
        // order.
        QCOMPARE(page_inspection::trimmedCellTexts(m_pages, QStringLiteral("fio")),
                 (QStringList{QStringLiteral("Иванов И.И."), QStringLiteral("Петров П.П.")}));
        QCOMPARE(page_inspection::trimmedCellTexts(m_pages, QStringLiteral("total")),
                 (QStringList{QStringLiteral("29"), QStringLiteral("9")}));
        // H_Tabel is closed again once printing is done.
        QVERIFY(!m_window->H_Tabel.isOpen());
    }

    void exportWritesOneRowPerWorkerName()
    {
        m_window->prepare(QDate(2024, 3, 20));
        m_window->Button2->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        const Worksheet* sheet = m_sheet->activeSheet();
        QVERIFY(sheet);
        // Cells are addressed as (column, row). Row 1 holds the title, row 2 the headings with day
        // numbers in columns 2 to 32 and the total in 33, and workers start on row 3.
        QCOMPARE(*sheet->cell(1, 1), (SheetCell{QStringLiteral("Март 2024"), true, true}));
        QCOMPARE(*sheet->cell(1, 2), (SheetCell{QStringLiteral("Фамилия И.О."), true, true}));
        QCOMPARE(*sheet->cell(2, 2), (SheetCell{QStringLiteral("1"), false, true}));
        QCOMPARE(*sheet->cell(33, 2), (SheetCell{QStringLiteral("Итого"), true, true}));
        QCOMPARE(*sheet->cell(1, 3), (SheetCell{QStringLiteral("Иванов И.И."), true, false}));
        // Column 5 is 4 March, where shifts 1 and 3 of the shared name add to 8 + 3.
        QCOMPARE(sheet->cell(5, 3)->text, QStringLiteral("11")); // 4 March: 8 + 3
        QCOMPARE(sheet->cell(7, 3)->text, QStringLiteral("2"));  // 6 March: overtime
        QCOMPARE(*sheet->cell(33, 3), (SheetCell{QStringLiteral("29"), false, false}));
        QCOMPARE(sheet->cell(1, 4)->text, QStringLiteral("Петров П.П."));
        // Only two worker rows are written, so row 5 stays empty.
        QVERIFY(!sheet->cell(1, 5));
        QCOMPARE(sheet->fittedColumns().size(), size_t(33));
        // After the export ends, the button shows rows written out of rows to write.
        QCOMPARE(m_window->Button2->text(), QStringLiteral("Excel (2 из 2)"));
        QVERIFY(!m_window->H_Tabel.isOpen());
        // The rebuild button, disabled during the export, is usable again afterwards.
        QVERIFY(m_window->Button1->isEnabled());
    }

    // The operator closes the window while the rows are being written.
    void closingDuringTheExportWaitsForIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << QStringLiteral("Esc");
        QTest::newRow("Выход") << QStringLiteral("Button4");
        QTest::newRow("close button") << QStringLiteral("close");
    }
    void closingDuringTheExportWaitsForIt()
    {
        QFETCH(QString, how);
        bool openWhenShown = false;
        // Records whether the window was still shown when the sheet was handed over, proving the
        // close request did not end the dialog before the export finished.
        m_sheet->onShown = [&] { openWhenShown = m_window->isVisible(); };
        m_window->prepare(QDate(2024, 3, 20));

        TimesheetWindow* window = m_window.get();
        // Runs once exec has started its event loop. The close request is queued first and the
        // export starts inside the same callback, so the request can only be handled while the
        // export processes events.
        QTimer::singleShot(0, window, [window, how] {
            // Waiting in the queue until the export lets events through.
            if (how == u"Esc")
                QCoreApplication::postEvent(
                    window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            else if (how == u"Button4")
                QMetaObject::invokeMethod(
                    window, [window] { window->Button4->click(); }, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(
                    window, [window] { window->close(); }, Qt::QueuedConnection);
            window->Button2->click();
        });
        // The dialog still ends rejected, but only after the export has written every row.
        QCOMPARE(window->exec(), int(QDialog::Rejected));
        QVERIFY(openWhenShown);
        QVERIFY(!window->isVisible());
        // The second worker's row is present, so the export ran to the end despite the close.
        QCOMPARE(m_sheet->activeSheet()->cell(1, 4)->text, QStringLiteral("Петров П.П."));
        QCOMPARE(window->Button2->text(), QStringLiteral("Excel (2 из 2)"));
        QVERIFY(!m_app->data.H_Tabel_1.isOpen());
        QVERIFY(!window->H_Tabel.isOpen());

        // The journal opens the window again as usual.
        bool shownAgain = false;
        // Runs inside the second exec, records that the window showed again, then closes it so
        // exec returns.
        QTimer::singleShot(0, window, [window, &shownAgain] {
            shownAgain = window->isVisible();
            window->Button4->click();
        });
        window->prepare(QDate(2024, 3, 20));
        QCOMPARE(window->exec(), int(QDialog::Rejected));
        QVERIFY(shownAgain);
    }

    // The export lets events through; nothing may start another action on the month meanwhile.
    void actionsWaitForTheExport()
    {
        // Called before prepare so the window is set up as for a month manager before the actions
        // are checked.
        m_window->setMonthManager(true);
        m_window->prepare(QDate(2024, 3, 20));
        const QList<std::pair<QString, QWidget*>> actions{
            {QStringLiteral("Перестроить"), m_window->Button1},
            {QStringLiteral("Обновить"), m_window->Button5},
            {QStringLiteral("Печать"), m_window->Button6},
            {QStringLiteral("месяц"), m_window->ComboBox1},
            {QStringLiteral("год"), m_window->ComboBox2},
            {QStringLiteral("закрытие месяца"), m_window->MonthClose}};
        bool looked = false;
        QStringList enabledDuring;
        // The click below runs the export synchronously, so this fires only while the export
        // yields to the event loop; looked proves that happened.
        QTimer::singleShot(0, m_window.get(), [&] {
            looked = true;
            for (const auto& [name, control] : actions)
                if (control->isEnabled())
                    enabledDuring << name;
        });
        m_window->Button2->click();
        QVERIFY(looked);
        QCOMPARE(enabledDuring, QStringList{});
        // After the export every action is enabled again.
        for (const auto& [name, control] : actions)
            QVERIFY2(control->isEnabled(), qPrintable(name));
    }

    void exportOfAnEmptyMonthWritesTheHeaderOnly()
    {
        m_window->prepare(QDate(2024, 4, 10));
        QCOMPARE(m_app->data.H_Tabel_1.rowCount(), 0);
        m_window->Button2->click();
        // With no workers the sheet holds the title cell plus the 33 heading cells of row 2, so 1
        // + 33 = 34.
        QCOMPARE(m_sheet->activeSheet()->cells().size(), size_t(34));
        QCOMPARE(m_window->Button2->text(), QStringLiteral("Excel (0 из 0)"));
    }

    void exportReadsBackFromTheSavedFile()
    {
        QTemporaryDir dir;
        QString saved;
        // Writes a real workbook into the temporary folder; the callback stands in for the desktop
        // opening the file and records the path it was given.
        XlsxSpreadsheet xlsx(m_app->messages, dir.path(), [&saved](const QString& path) {
            saved = path;
            return true;
        });
        m_app->context.spreadsheet = &xlsx;
        m_window->prepare(QDate(2024, 3, 20));
        m_window->Button2->click();
        QVERIFY(!saved.isEmpty());
        // readXlsx turns the saved file into JSON with a cells map keyed by cell reference, or an
        // error entry.
        const QJsonObject book = readXlsx(saved);
        QVERIFY2(!book.contains(QStringLiteral("error")),
                 qPrintable(book.value(QStringLiteral("error")).toString()));
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        const auto cell = [&cells](const char* ref) {
            return cells.value(QLatin1String(ref)).toObject();
        };
        QCOMPARE(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("Март 2024"));
        QCOMPARE(cell("A1").value(QStringLiteral("bold")).toBool(), true);
        QCOMPARE(cell("A3").value(QStringLiteral("value")).toString(),
                 QStringLiteral("Иванов И.И."));
        // Column AG is column 33, the total, which is written as a number rather than text.
        QCOMPARE(cell("AG3").value(QStringLiteral("value")).toDouble(), 29.0);
        QCOMPARE(cell("AG3").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        // Column AF is 31 March; the second worker has no hours that day and still gets a numeric
        // 0.
        QCOMPARE(cell("AF4").value(QStringLiteral("value")).toDouble(), 0.0); // 31 March
        // The user reads where the workbook went, whatever the desktop did with it.
        QCOMPARE(m_app->messages.notes.size(), 1);
        QCOMPARE(m_app->messages.notes.at(0).filePath, saved);
    }

    void rebuildFillsTheMonthFromTheRecords()
    {
        // Two shift records for worker 103 on 6 May 2024 in shift 1, of 8 and 3 hours, which the
        // rebuild must add into one day cell.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                     "data, smena, color, time, ok, prize) values "
                     "(103, 1, 1, 1, 1, 0, '2024-05-06', 1, 0, 8, 'no', 0),"
                     "(103, 1, 1, 1, 1, 0, '2024-05-06', 1, 0, 3, 'no', 0)");
        m_window->prepare(QDate(2024, 5, 6));
        // May has no hour rows yet, so anything found after the click comes from the rebuild.
        QCOMPARE(m_app->data.H_Tabel_1.rowCount(), 0);
        m_window->Button1->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_window->PB->isHidden());
        // The progress bar steps through the 31 days of May and is hidden when done.
        QCOMPARE(m_window->PB->maximum(), 31);
        QCOMPARE(m_app->data.H_Tabel_1.rowCount(), 1);
        // Both records land in d6, the 6th of May, as 8 + 3 = 11.
        QCOMPARE(m_app->data.H_Tabel_1.integer(QStringLiteral("d6")), 11);
    }

    void closingTheWindowClosesTheGrids()
    {
        m_window->prepare(QDate(2024, 3, 20));
        m_window->show();
        m_window->Button4->click();
        QVERIFY(!m_app->data.H_Tabel_1.isOpen());
        QVERIFY(!m_app->data.H_Tabel_3.isOpen());
    }

    // The grids and the month box are on one month even after a read failed:
    // "Обновить" then shows the chosen month in every shift.
    void failedMonthChangeLeavesNoShiftOnTheOldMonth()
    {
        // One June row per shift, with 4, 5 and 6 hours on day 3, so each grid's total is the
        // shift number plus 3.
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d3) "
                     "values (103, 1, 6, 2024, 4), (103, 2, 6, 2024, 5), (103, 3, 6, 2024, 6)");
        m_window->prepare(QDate(2024, 3, 20));
        {
            // While this guard lives the server cannot be reached, so the change to June fails
            // with one error; the guard is lifted at the closing brace.
            testdb::ServerOutOfReach outage(m_app->data.ADO_DB, m_admin);
            // Index 5 is June because the list starts with January at index 0.
            m_window->ComboBox1->setCurrentIndex(5); // June
        }
        QCOMPARE(m_app->messages.errors.size(), 1);
        // The refresh after the outage raises no new error and reloads June in every shift,
        // leaving none of them on March.
        m_window->Button5->click();
        QCOMPARE(m_app->messages.errors.size(), 1);
        for (int shift = 1; shift <= 3; ++shift) {
            const TimesheetModel& shown = m_window->model(shift);
            QCOMPARE(shown.rowCount(), 1);
            QCOMPARE(shown.data(shown.index(0, 32)).toString(), QString::number(shift + 3));
        }
    }

private:
    // Writes directly to the database, apart from the app's own connection, for seeding and for
    // simulating the outage.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MemorySpreadsheet> m_sheet;
    std::unique_ptr<TimesheetWindow> m_window;
    report::PageModel m_pages;
    // Starts on a value other than the one expected, so the print test proves the window chose
    // whole-page zoom.
    report::PreviewZoom m_zoom = report::PreviewZoom::PageWidth;
    int m_previews = 0;
};

QTEST_MAIN(TestTimesheetWindow)
#include "tst_TimesheetWindow.moc"
