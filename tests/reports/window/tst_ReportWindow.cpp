/*
 * Drives the report window end to end over a seeded March 2024 workshop: one requisition document
 * and six shift records, two of them dated outside March. Each test gets a fresh TestApp with its
 * clock at 10 Apr 2024, an in-memory spreadsheet, and a ReportWindow whose preview hook records
 * the laid-out pages and zoom in m_shown instead of showing them. The window's prepare runs in
 * init, before any test. Tests click report buttons and inspect the recorded pages by band names
 * and cell texts, while the Excel export is checked through the memory sheet and the caption of
 * its button. Expected totals for the kind choice are computed by the database from equivalent
 * SQL.
 */
#include "HostTool.h"
#include "MemorySpreadsheet.h"
#include "PageInspection.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "preview/ReportPreview.h"
#include "reports/ReportWindow.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// One preview the window asked for, as captured by the hook installed in init.
struct Shown {
    report::PageModel pages;
    report::PreviewZoom zoom = report::PreviewZoom::PageWidth;
};

// The bands of the whole report in printing order, page footers left out.
QStringList bandSequence(const report::PageModel& model)
{
    // Bands not named header:…, footer:… or detail are skipped, so only the grouping structure and
    // the record lines remain.
    QStringList names;
    for (const report::Page& page : model.pages)
        for (const report::PlacedBand& band : page.bands)
            if (band.name.startsWith(QLatin1String("header:")) ||
                band.name.startsWith(QLatin1String("footer:")) || band.name == u"detail")
                names << band.name;
    return names;
}

// Formats with a fixed number of decimals, then swaps the point for the current locale's separator
// so the result can be compared with report cells: 54.5 with 2 decimals becomes 54,50 under a
// comma locale.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals)
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

// The period reports and the output by product over March 2024 of a small workshop.
class TestReportWindow : public QObject {
    Q_OBJECT

    // A record of March linked to the requisition, on an operation of kind 2;
    // the returned guard removes both again.
    auto addRecordOfUnknownKind()
    {
        // Operation 3 has naimen 2, a kind that is neither 0 nor 1.
        m_admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (3, 1, 2, 1)");
        // The record is dated inside March and linked to document 1, so it also reaches the
        // requisitions report.
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, o_id, i_id, cena, kol_vo, brak, data, smena, "
            "color, prize, id_doc, time, ok) values "
            "(102, 3, 1, 3.0, 5, 0, '2024-03-20', 1, 0, 0, 1, 8, 'ok')");
        // Holding the returned guard in a local keeps the extra rows for the whole test, and
        // removes them even when a QCOMPARE returns early.
        return qScopeGuard([this] {
            m_admin.exec("delete from accounts_dep.smena where o_id = 3");
            m_admin.exec("delete from accounts_dep.oper where id = 3");
        });
    }

private slots:
    void initTestCase()
    {
        // Seeded once per class: every test shares these rows, while the app and the window are
        // rebuilt per test in init.
        m_admin.reset();
        m_admin.exec("insert into mnf_doc.doc(id, s_number, d_date, b_closed) values "
                     "(1, '15/24', '2024-03-01', false)");
        // w_id, o_id, i_id, cena, kol_vo, brak, data, color, prize, id_doc
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, o_id, i_id, cena, kol_vo, brak, data, smena, "
            "color, prize, id_doc, time, ok) values "
            "(101, 1, 1, 2.5, 10, 1, '2024-03-01', 1, 0, 10, 1, 8, 'ok'),"  // first day: in
            "(101, 2, 2, 4.0, 6, 0, '2024-03-15', 1, 1, 0, null, 8, 'ok')," // no requisition
            "(101, 2, 2, 4.0, 2, 0, '2024-03-16', 2, 5, 0, null, 8, 'ok')," // another colour
            "(102, 1, 1, 2.5, 4, 0, '2024-03-31', 1, 7, 0, 1, 8, 'no'),"    // last day: in
            "(102, 2, 2, 4.0, 3, 1, '2024-04-01', 1, 0, 0, 1, 8, 'no'),"    // end date: out
            "(101, 1, 1, 2.5, 100, 0, '2024-02-29', 1, 0, 0, 1, 8, 'ok')"); // before: out
    }

    void init()
    {
        // The clock is fixed at 10 Apr 2024, so the default period is March 2024, the month of the
        // seeded rows.
        m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        m_app->connectAsSys();
        // The sheet reports through the app's messages, which is where exportWithoutAWorkbookStops
        // finds its error.
        m_sheet = std::make_unique<MemorySpreadsheet>(m_app->messages);
        m_app->context.spreadsheet = m_sheet.get();
        m_window = std::make_unique<ReportWindow>(m_app->context);
        // The hook replaces the real preview: it keeps the whole laid-out report and the zoom, so
        // tests inspect pages without any window being shown.
        m_window->setShowPreview([this](report::LayoutRun& run, report::PreviewZoom zoom) {
            m_shown.push_back({run.wholeReport(), zoom});
        });
        m_window->prepare();
        // Cleared after prepare, so each test sees only the previews its own clicks produce.
        m_shown.clear();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, because the window and the sheet were given the
        // app's context and messages.
        m_window.reset();
        m_sheet.reset();
        m_app.reset();
    }

    void opensOnThePreviousMonth()
    {
        QCOMPARE(m_window->DTPicker1->date(), QDate(2024, 3, 1));
        QCOMPARE(m_window->DTPicker2->date(), QDate(2024, 4, 1));
        // prepare is called again after the clock moves, so the defaults are recomputed from the
        // new day, here across the year boundary to December 2024.
        m_app->clock.set(QDateTime(QDate(2025, 1, 3), QTime(8, 0)));
        m_window->prepare();
        QCOMPARE(m_window->DTPicker1->date(), QDate(2024, 12, 1));
        QCOMPARE(m_window->DTPicker2->date(), QDate(2025, 1, 1));
    }

    void totalsFollowTheKindChoice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sumSql");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("requisitionsOnly");
        // Money totals multiply good pieces by the price and show two decimals; the products
        // report totals good pieces with none.
        const QString money = QStringLiteral("(kol_vo-brak)*s.cena");
        const QString quantity = QStringLiteral("kol_vo-brak");
        // Every report button is tried under each kind choice: 0 all, 1 finished goods, 2 blanks.
        for (int kind = 0; kind <= 2; ++kind) {
            QTest::addRow("workers %d", kind) << "Button4"
                                              << "totalSumma" << kind << money << 2 << false;
            QTest::addRow("products %d", kind) << "Button2"
                                               << "totalKolvo" << kind << quantity << 0 << false;
            QTest::addRow("worker detail %d", kind) << "Button1"
                                                    << "totalSumma" << kind << money << 2 << false;
            QTest::addRow("product detail %d", kind) << "Button3"
                                                     << "totalSumma" << kind << money << 2 << false;
            QTest::addRow("requisitions %d", kind) << "Button7"
                                                   << "totalSumma" << kind << money << 2 << true;
        }
    }
    void totalsFollowTheKindChoice()
    {
        QFETCH(QString, button);
        QFETCH(QString, cell);
        QFETCH(int, kind);
        QFETCH(QString, sumSql);
        QFETCH(int, decimals);
        QFETCH(bool, requisitionsOnly);
        const QRadioButton* radios[] = {m_window->RadioAll, m_window->RadioFinished,
                                        m_window->RadioBlanks};
        // The array holds const pointers, so const_cast is needed to check the chosen radio
        // button.
        const_cast<QRadioButton*>(radios[kind])->setChecked(true);

        // Mirrors the March period, with its end exclusive, and the kind choice in SQL, so the
        // expected total comes from the seeded rows themselves.
        QString where = QStringLiteral("s.data >= '2024-03-01' and s.data < '2024-04-01'");
        if (kind > 0)
            where += kind == 1 ? QStringLiteral(" and o.naimen = 0")
                               : QStringLiteral(" and o.naimen <> 0");
        // Only records whose id_doc names an existing document count; a null id_doc never
        // satisfies "in".
        if (requisitionsOnly)
            where += QStringLiteral(" and s.id_doc in (select id from mnf_doc.doc)");
        // coalesce turns the sum over no rows into 0 instead of null.
        const double expected =
            m_admin
                .scalar(QStringLiteral("select coalesce(sum(%1), 0) from accounts_dep.smena s "
                                       "join accounts_dep.oper o on o.id = s.o_id where %2")
                            .arg(sumSql, where))
                .toDouble();

        m_window->findChild<QPushButton*>(button)->click();
        QVERIFY2(m_app->messages.errors.isEmpty(),
                 qPrintable(m_app->messages.errors.value(0).text));
        // One click gives exactly one preview, and the total cell appears exactly once in the
        // whole report.
        QCOMPARE(m_shown.size(), size_t(1));
        QCOMPARE(page_inspection::trimmedCellTexts(m_shown.front().pages, cell),
                 QStringList{fixed(expected, decimals)});
    }

    // An operation of a kind other than 0 and 1 counts as blanks, so that
    // every report's total under "Все" is the totals of the two kinds together.
    void allIsFinishedGoodsAndBlanksTogether_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("blankLines");
        // Two blanks records of kind 1 without a requisition, one of kind 2 with one.
        QTest::newRow("workers") << "Button4"
                                 << "totalSumma" << 3;
        QTest::newRow("products") << "Button2"
                                  << "totalKolvo" << 3;
        QTest::newRow("worker detail") << "Button1"
                                       << "totalSumma" << 3;
        QTest::newRow("product detail") << "Button3"
                                        << "totalSumma" << 3;
        QTest::newRow("requisitions") << "Button7"
                                      << "totalSumma" << 1;
    }
    void allIsFinishedGoodsAndBlanksTogether()
    {
        QFETCH(QString, button);
        QFETCH(QString, cell);
        QFETCH(int, blankLines);
        // The kind-2 record exists only for this test, and all three choices must treat it the
        // same way.
        const auto removeRecord = addRecordOfUnknownKind();
        QRadioButton* radios[] = {m_window->RadioAll, m_window->RadioFinished,
                                  m_window->RadioBlanks};
        double totals[3] = {};
        QStringList blankKinds;
        for (int kind = 0; kind <= 2; ++kind) {
            // Cleared on each pass, so front() is the preview of the current choice.
            m_shown.clear();
            radios[kind]->setChecked(true);
            m_window->findChild<QPushButton*>(button)->click();
            QVERIFY2(m_app->messages.errors.isEmpty(),
                     qPrintable(m_app->messages.errors.value(0).text));
            QCOMPARE(m_shown.size(), size_t(1));
            const QStringList total =
                page_inspection::trimmedCellTexts(m_shown.front().pages, cell);
            QCOMPARE(total.size(), 1);
            bool number = false;
            // The total is read back with the locale it was formatted in; a cell that is not a
            // number fails with its text.
            totals[kind] = QLocale().toDouble(total.front(), &number);
            QVERIFY2(number, qPrintable(total.front()));
            // Kind cells are collected only under the blanks choice, where every line must say
            // blanks, the kind-2 record included.
            if (kind == 2)
                blankKinds = page_inspection::trimmedCellTexts(m_shown.front().pages,
                                                               QStringLiteral("kind"));
        }
        // QCOMPARE on doubles compares fuzzily, so the rounding of each printed total does not
        // break the sum.
        QCOMPARE(totals[0], totals[1] + totals[2]);
        QCOMPARE(blankKinds, QStringList(blankLines, QStringLiteral("Заготовки")));
    }

    void exportTakesAnUnknownKindAsBlanks()
    {
        const auto removeRecord = addRecordOfUnknownKind();
        m_window->RadioBlanks->setChecked(true);
        // With blanks chosen, the export writes the two kind-1 records and the kind-2 record; the
        // caption shows written rows out of total.
        m_window->Button6->click();
        QCOMPARE(m_window->Button6->text(), QStringLiteral("Excel (3 из 3)"));
        const Worksheet* sheet = m_sheet->activeSheet();
        QVERIFY(sheet);
        // Column 3 holds the kind text, and rows 2 to 4 are the three records below the header
        // row.
        for (int row = 2; row <= 4; ++row)
            QCOMPARE(sheet->cell(3, row)->text, QStringLiteral("Заготовки"));
    }

    void titleNamesThePeriod()
    {
        m_window->Button4->click();
        QCOMPARE(m_shown.size(), size_t(1));
        QCOMPARE(
            page_inspection::trimmedCellTexts(m_shown.front().pages, QStringLiteral("QRLabel1")),
            QStringList{QStringLiteral("Отчет по рабочим за период с 01.03.2024 по 01.04.2024")});
        // No zoom was chosen, so the preview opens at page width.
        QCOMPARE(m_shown.front().zoom, report::PreviewZoom::PageWidth);
    }

    void workersReportClosesEachProductBeforeTheNextWorker()
    {
        m_window->Button4->click();
        QCOMPARE(m_shown.size(), size_t(1));
        // March rows: worker 101 has product 1 with one record and product 2 with two, and worker
        // 102 has product 1 with one; each product group closes before the next one opens and
        // before its worker's footer.
        QCOMPARE(bandSequence(m_shown.front().pages),
                 (QStringList{"header:fio", "header:nom", "detail", "footer:nom", "header:nom",
                              "detail", "detail", "footer:nom", "footer:fio", "header:fio",
                              "header:nom", "detail", "footer:nom", "footer:fio"}));
    }

    void requisitionReportLeavesOutUnlinkedRecords()
    {
        // Only the 1 and 31 March records are linked to a document, 15/24; the 15 and 16 March
        // records have none.
        m_window->Button7->click();
        QCOMPARE(m_shown.size(), size_t(1));
        QCOMPARE(
            page_inspection::trimmedCellTexts(m_shown.front().pages, QStringLiteral("s_number")),
            QStringList{QStringLiteral("15/24")});
        // 14 = 10 + 4 pieces, so this total counts rejects too.
        QCOMPARE(
            page_inspection::trimmedCellTexts(m_shown.front().pages, QStringLiteral("totalKolvo")),
            QStringList{QStringLiteral("14")});
    }

    // The worker detail report as the PDF the preview saves, read back as text.
    void workerDetailPdfShowsSumsAndPrize()
    {
        m_window->Button1->click();
        QCOMPARE(m_shown.size(), size_t(1));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(report::ReportPreview::saveAsPdf(m_shown.front().pages, file));
        // -layout keeps each report line together in the text, and "-" sends it to standard
        // output.
        const HostToolRun pdftotext =
            runHostTool(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), hostPath(file), QStringLiteral("-")}, 30000);
        QVERIFY2(pdftotext.succeeded(), pdftotext.errors.constData());
        const QString text = QString::fromUtf8(pdftotext.output);
        QVERIFY2(text.contains(QStringLiteral("Детальный отчет по рабочим за период с 01.03.2024 "
                                              "по 01.04.2024")),
                 qPrintable(text));
        // Иванов: 9 × 2.5 + 8 × 4 = 54.50 with a prize of 10 % on the first record.
        const QRegularExpression earned(QStringLiteral("Итог:\\s+%1").arg(fixed(56.75, 2)));
        QVERIFY2(text.contains(earned), qPrintable(text));
        // The grand total 64.50 = 54.50 + 4 × 2.5 from the other worker's 31 March record, without
        // the prize.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("Итого:.*%1").arg(QRegularExpression::escape(fixed(64.5, 2))))),
                 qPrintable(text));
        // pdftotext ends each page with a form feed, so exactly one means the report fits on a
        // single page.
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
    }

    void equalDatesGiveOneEmptyPage()
    {
        // Equal start and end give an empty period, because the end is exclusive.
        m_window->DTPicker1->setDate(QDate(2024, 3, 15));
        m_window->DTPicker2->setDate(QDate(2024, 3, 15));
        for (QPushButton* button : {m_window->Button4, m_window->Button2, m_window->Button1,
                                    m_window->Button3, m_window->Button7})
            button->click();
        QCOMPARE(m_shown.size(), size_t(5));
        for (const Shown& shown : m_shown) {
            QCOMPARE(shown.pages.pages.size(), size_t(1));
            // Each report still produces one page, with headers but no record lines.
            QVERIFY(!bandSequence(shown.pages).contains(QStringLiteral("detail")));
        }
    }

    void exportWritesTheOutputByProduct()
    {
        m_window->Button6->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        const Worksheet* sheet = m_sheet->activeSheet();
        QVERIFY(sheet);
        const auto text = [sheet](int column, int row) {
            const SheetCell* cell = sheet->cell(column, row);
            return cell ? cell->text : QString();
        };
        // Row 1 is the header: column 1 is the name, column 5 the quantity.
        QCOMPARE(text(1, 1), QStringLiteral("Наименование"));
        QCOMPARE(text(5, 1), QStringLiteral("Кол-во"));
        // Ordered by product name only: the rows of one product come in any order.
        QStringList rows;
        // Rows 2 to 5 are the four March records; row 6 is read too, and must be empty.
        for (int row = 2; row <= 6; ++row)
            rows << QStringList{text(1, row), text(2, row), text(3, row), text(4, row),
                                text(5, row)}
                        .join(QLatin1Char('|'));
        QCOMPARE(rows.takeLast(), QStringLiteral("||||"));
        // The first two rows are one product and the next two the other; sorting each pair removes
        // their unspecified order.
        QStringList kronstein = rows.mid(0, 2);
        QStringList panel = rows.mid(2, 2);
        kronstein.sort();
        panel.sort();
        // Column 2 adds the colour to the operation, column 4 is the mass with one decimal, and
        // column 5 is good pieces, here 10 − 1 = 9.
        QCOMPARE(kronstein,
                 (QStringList{"Кронштейн|Резка (цвет: 7)|Готовая продукция|2|4",
                              "Кронштейн|Резка|Готовая продукция|" + fixed(4.5, 1) + "|9"}));
        QCOMPARE(panel, (QStringList{"Панель|Сварка (грунт)|Заготовки|" + fixed(1.5, 1) + "|6",
                                     "Панель|Сварка (цвет: 5)|Заготовки|" + fixed(0.5, 1) + "|2"}));
        // All four records were written, and the export leaves the file closed.
        QCOMPARE(m_window->Button6->text(), QStringLiteral("Excel (4 из 4)"));
        QVERIFY(!m_window->XLS_Rep.isOpen());
    }

    // The close button of the window's frame, pressed while the rows are written.
    void closingDuringTheExportWaitsForIt()
    {
        // The sheet's onShown hook records whether the window was still open when the finished
        // workbook was shown, which proves the close waited.
        bool openWhenShown = false;
        m_sheet->onShown = [&] { openWhenShown = m_window->isVisible(); };
        ReportWindow* window = m_window.get();
        // Fires once exec runs its event loop: the close is queued first and the export started
        // next, so the close arrives while the export is processing events.
        QTimer::singleShot(0, window, [window] {
            // Handled once the export lets events through.
            QTimer::singleShot(0, window, [window] { window->windowHandle()->close(); });
            window->Button6->click();
        });
        // Closing through the frame ends exec with Rejected, but only after the export has written
        // all four rows.
        QCOMPARE(window->exec(), int(QDialog::Rejected));
        QVERIFY(openWhenShown);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->Button6->text(), QStringLiteral("Excel (4 из 4)"));
        QVERIFY(!window->XLS_Rep.isOpen());
    }

    void exportCountsOnlyTheChosenKind()
    {
        m_window->RadioBlanks->setChecked(true);
        m_window->Button6->click();
        // Only the two blanks records are counted and written.
        QCOMPARE(m_window->Button6->text(), QStringLiteral("Excel (2 из 2)"));
        QCOMPARE(m_sheet->activeSheet()->cell(3, 2)->text, QStringLiteral("Заготовки"));
        // No row 4, because the two blanks records take rows 2 and 3.
        QVERIFY(!m_sheet->activeSheet()->cell(1, 4));
    }

    void exportOfAnEmptyPeriodWritesTheHeaderOnly()
    {
        // Setting the end equal to the start empties the period.
        m_window->DTPicker2->setDate(m_window->DTPicker1->date());
        m_window->Button6->click();
        QCOMPARE(m_window->Button6->text(), QStringLiteral("Excel (0 из 0)"));
        // Five cells: just the header row, one cell per column.
        QCOMPARE(m_sheet->activeSheet()->cells().size(), size_t(5));
    }

    void exportWithoutAWorkbookStops()
    {
        // The memory sheet refuses to add a workbook, so the export cannot open one.
        m_sheet->setWorkbooksAddable(false);
        m_window->Button6->click();
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors.at(0).text,
                 QStringLiteral("Ошибка открытия файла Microsoft Excel."));
        // After the failure the counter stays at zero, no file is left open, and no override
        // cursor remains.
        QCOMPARE(m_window->Button6->text(), QStringLiteral("Excel (0 из 0)"));
        QVERIFY(!m_window->XLS_Rep.isOpen());
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    testdb::Admin m_admin;
    // Held by pointer so init and cleanup can rebuild them for each test; m_admin lives for the
    // whole class.
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MemorySpreadsheet> m_sheet;
    std::unique_ptr<ReportWindow> m_window;
    std::vector<Shown> m_shown;
};

QTEST_MAIN(TestReportWindow)
#include "tst_ReportWindow.moc"
