/*
 * Runs the report window's change log for March 2024 against a test database whose history table
 * is filled once with entries just inside and just outside the period. It then checks the preview
 * pages, a PDF made from them, and the spreadsheet export, both in memory and as a real .xlsx
 * file. Each test builds a fresh TestApp with a fixed clock, a MemorySpreadsheet set as the
 * context's spreadsheet, and a ReportWindow whose preview hook stores the laid-out report in
 * m_shown instead of displaying it. expectedTimes asks the server for the same period, so the
 * report's order can be checked against the database's own.
 */
#include "HostTool.h"
#include "MemorySpreadsheet.h"
#include "PageInspection.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "XlsxReadBack.h"
#include "preview/ReportPreview.h"
#include "reports/ReportWindow.h"
#include "spreadsheet/XlsxSpreadsheet.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// "Журнал изменений" of the report window over March 2024: the history's
// entries of the period, printed and written to a spreadsheet.
class TestChangeLogReport : public QObject {
    Q_OBJECT

    // The period's entries as the server selects them, oldest first.
    QStringList expectedTimes()
    {
        // Ordering by at and then by id makes equal times come out in a stable order, and the
        // half-open range matches a period that includes its start and excludes its end.
        return m_admin
            .scalar("select string_agg(to_char(at, 'DD.MM.YYYY HH24:MI'), ',' order by at, id) "
                    "from piecework_audit.history where at >= '2024-03-01' and at < '2024-04-01'")
            .toString()
            .split(',');
    }

private slots:
    // The rows sit at both edges of the period: 29 Feb 23:59:59 and 1 Apr 00:00 must be left out,
    // while 1 Mar 00:00 and 31 Mar 23:59 must be kept, which leaves five entries.
    void initTestCase()
    {
        m_admin.reset();
        // Truncating first leaves the table with only these seven rows, whatever earlier runs left
        // behind.
        m_admin.exec("truncate piecework_audit.history");
        // at, account, login, action, object, object id, record, old, new
        m_admin.exec(
            "insert into piecework_audit.history(at, db_account, login, action, object, "
            "object_id, record_id, old_values, new_values) values "
            "('2024-02-29 23:59:59', 'sys', 'ivanov', 'insert', 'smena', 1, 1, null, "
            "'{\"kol_vo\": 1}')," // before: out
            "('2024-03-01 00:00:00', 'sys', 'ivanov', 'insert', 'smena', 7, 7, null, "
            "'{\"id\": 7, \"w_id\": 102, \"kol_vo\": 8}')," // the start: in
            "('2024-03-15 10:30:00', 'petrov', 'petrov', 'update', 'smena', 7, 7, "
            "'{\"time\": 8, \"kol_vo\": 8}', '{\"time\": 10, \"kol_vo\": 9}'),"
            "('2024-03-15 11:00:00', 'otk', 'otk1', 'accept', 'smena', 7, 7, '{\"ok\": \"no\"}', "
            "'{\"ok\": \"ok\"}'),"
            "('2024-03-20 08:00:00', 'sys', 'ivanov', 'insert', 'smena_gds_use', 3, 7, null, "
            "'{\"id_smena\": 7, \"id_gds_use\": 20, \"f_qty_use\": 1.5}'),"
            "('2024-03-31 23:59:00', 'econom', 'econom', 'update', 'norm', 4, null, "
            "'{\"price\": 12.5}', '{\"price\": 13}')," // the last minute: in
            "('2024-04-01 00:00:00', 'econom', 'econom', 'close_month', 'month', 202403, null, "
            "null, '{\"month\": \"03.2024\", \"unaccepted\": 0, \"over_24h_days\": 0}')"); // out
    }
    void cleanupTestCase() { m_admin.exec("truncate piecework_audit.history"); }

    void init()
    {
        // Every test runs at a fixed clock of 10 April 2024, and under it the window's default
        // period is expected to be 01.03.2024 to 01.04.2024.
        m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        m_app->connectAsSys();
        m_sheet = std::make_unique<MemorySpreadsheet>(m_app->messages);
        // The window reaches the spreadsheet through the context, so changing this pointer
        // redirects exports, as exportedWorkbookReadsBack does.
        m_app->context.spreadsheet = m_sheet.get();
        m_window = std::make_unique<ReportWindow>(m_app->context);
        // The hook copies the whole laid-out report into m_shown, so tests can count previews and
        // inspect their cells afterwards.
        m_window->setShowPreview([this](report::LayoutRun& run, report::PreviewZoom) {
            m_shown.push_back(run.wholeReport());
        });
        m_window->prepare();
        // Cleared after prepare so only previews from the test's own clicks are counted.
        m_shown.clear();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, because the window was built on m_app's context
        // and the sheet on its messages.
        m_window.reset();
        m_sheet.reset();
        m_app.reset();
    }

    // One entry can give several change lines: the first insert gives two, the update two, the
    // acceptance one, the expense insert three and the norm update one, so nine change lines stand
    // for five entries.
    void reportHoldsThePeriodsEntriesStartInclusiveEndExclusive()
    {
        m_window->ButtonHistory->click();
        QVERIFY2(m_app->messages.errors.isEmpty(),
                 qPrintable(m_app->messages.errors.value(0).text));
        QCOMPARE(m_shown.size(), size_t(1));
        const report::PageModel& pages = m_shown.front();
        const QStringList times = page_inspection::trimmedCellTexts(pages, "at_text");
        // The times are compared first with the server's ordering and then with literal values,
        // which pins both the selection and the formatting.
        QCOMPARE(times, expectedTimes());
        QCOMPARE(times, (QStringList{"01.03.2024 00:00", "15.03.2024 10:30", "15.03.2024 11:00",
                                     "20.03.2024 08:00", "31.03.2024 23:59"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "object_text"),
                 (QStringList{"запись № 7", "запись № 7", "запись № 7", "расход ТМЦ записи № 7",
                              "норма № 4"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "action_text"),
                 (QStringList{"добавление", "изменение", "принятие", "добавление", "изменение"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "login"),
                 (QStringList{"ivanov", "petrov", "otk1", "ivanov", "econom"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "account"),
                 (QStringList{"sys", "petrov", "otk", "sys", "econom"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "change"),
                 (QStringList{"Рабочий: 102", "Кол-во: 8", "Кол-во: 8 → 9", "Время: 8 → 10",
                              "Принято: нет → да", "ТМЦ: 20", "Расход: 1,5", "Запись: 7",
                              "Цена: 12,5 → 13"}));
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "totalEntries"), QStringList{"5"});
        // The title shows 01.04.2024, the excluded end date, not the last day that is included.
        QCOMPARE(page_inspection::trimmedCellTexts(pages, "QRLabel1"),
                 QStringList{"Журнал изменений за период с 01.03.2024 по 01.04.2024"});
    }

    void equalDatesGiveOneEmptyPage()
    {
        // A zero-length period selects nothing, yet the preview must still get exactly one page.
        m_window->DTPicker2->setDate(m_window->DTPicker1->date());
        m_window->ButtonHistory->click();
        QCOMPARE(m_shown.size(), size_t(1));
        QCOMPARE(m_shown.front().pages.size(), size_t(1));
        QVERIFY(page_inspection::cellTexts(m_shown.front(), "change").isEmpty());
    }

    void pdfReadsTheEntries()
    {
        m_window->ButtonHistory->click();
        QCOMPARE(m_shown.size(), size_t(1));
        QTemporaryDir dir;
        const QString file = dir.filePath("history.pdf");
        QVERIFY(report::ReportPreview::saveAsPdf(m_shown.front(), file));
        // The PDF is read back through the host's pdftotext with -layout, printing to standard
        // output, so the checks need real text in the file, including the arrow.
        const HostToolRun pdftotext =
            runHostTool("pdftotext", {"-layout", hostPath(file), "-"}, 30000);
        QVERIFY2(pdftotext.succeeded(), pdftotext.errors.constData());
        const QString text = QString::fromUtf8(pdftotext.output);
        for (const char* expected : {"Журнал изменений за период с 01.03.2024 по 01.04.2024",
                                     "15.03.2024 10:30", "Кол-во: 8 → 9", "Цена: 12,5 → 13"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    }

    void exportWritesOneRowPerEntry()
    {
        m_window->ButtonHistoryExcel->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        const Worksheet* sheet = m_sheet->activeSheet();
        QVERIFY(sheet);
        // Joins columns 1 to 6 of a row with |, using an empty string for a missing cell, so a
        // whole row is compared as one string.
        const auto row = [sheet](int r) {
            QStringList cells;
            for (int column = 1; column <= 6; ++column) {
                const SheetCell* cell = sheet->cell(column, r);
                cells << (cell ? cell->text : QString());
            }
            return cells.join('|');
        };
        QCOMPARE(row(1), QStringLiteral("Время|Оператор|Учётная запись|Объект|Действие|Изменения"));
        // Row 1 holds the headers and entries start at row 2, so row 3 is the second entry; its
        // changes are joined with "; " into a single cell.
        QCOMPARE(row(3), QStringLiteral("15.03.2024 10:30|petrov|petrov|запись № 7|изменение|"
                                        "Кол-во: 8 → 9; Время: 8 → 10"));
        QCOMPARE(row(6), QStringLiteral("31.03.2024 23:59|econom|econom|норма № 4|изменение|"
                                        "Цена: 12,5 → 13"));
        // Row 7 being empty in all six columns shows the export stops after the five entries.
        QCOMPARE(row(7), QStringLiteral("|||||"));
        QStringList times;
        for (int r = 2; r <= 6; ++r)
            times << sheet->cell(1, r)->text;
        QCOMPARE(times, expectedTimes());
    }

    // The same export through the spreadsheet module of the desktop, read back from its file.
    void exportedWorkbookReadsBack()
    {
        QTemporaryDir dir;
        QStringList opened;
        // The opener records the path and reports success, so nothing is launched and the saved
        // file can be read back.
        XlsxSpreadsheet xlsx(m_app->messages, dir.path(), [&](const QString& path) {
            opened << path;
            return true;
        });
        m_app->context.spreadsheet = &xlsx;
        m_window->ButtonHistoryExcel->click();
        QCOMPARE(opened.size(), 1);
        const QJsonObject contents = readXlsx(opened.front());
        QVERIFY2(!contents.contains("error"), qPrintable(contents.value("error").toString()));
        const QJsonObject cells = contents.value("cells").toObject();
        QCOMPARE(cells.value("F1").toObject().value("value").toString(),
                 QStringLiteral("Изменения"));
        QCOMPARE(cells.value("A2").toObject().value("value").toString(),
                 QStringLiteral("01.03.2024 00:00"));
        QCOMPARE(cells.value("F4").toObject().value("value").toString(),
                 QStringLiteral("Принято: нет → да"));
        QCOMPARE(cells.value("B6").toObject().value("value").toString(), QStringLiteral("econom"));
        QVERIFY(!cells.contains("A7"));
        // Pointed back at m_sheet before xlsx goes out of scope, so the context never keeps a
        // pointer to the destroyed object.
        m_app->context.spreadsheet = m_sheet.get();
    }

    // An older server keeps no history: the window says so and shows nothing.
    void serverWithoutHistorySaysSo()
    {
        // Renaming the schema makes its tables unreachable; the scope guard renames it back even
        // when a check below fails and returns early.
        m_admin.exec("alter schema piecework_audit rename to piecework_audit_away");
        const auto back = qScopeGuard([this] {
            m_admin.exec("alter schema piecework_audit_away rename to piecework_audit");
        });
        m_window->ButtonHistory->click();
        // No preview must appear, and exactly one error must be raised, with text that names the
        // change log.
        QVERIFY(m_shown.empty());
        QCOMPARE(m_app->messages.errors.size(), 1);
        QVERIFY2(m_app->messages.errors.at(0).text.contains("журнал изменений"),
                 qPrintable(m_app->messages.errors.at(0).text));
    }

private:
    // The admin connection lives for the whole test case and fills and queries the history table
    // directly.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MemorySpreadsheet> m_sheet;
    std::unique_ptr<ReportWindow> m_window;
    // Each report the preview hook received, in the order received.
    std::vector<report::PageModel> m_shown;
};

QTEST_MAIN(TestChangeLogReport)
#include "tst_ChangeLogReport.moc"
