/*
 * Drives MemorySpreadsheet through its Xls calls and checks return codes, shown messages and the
 * workbook model. Each Xls call returns 1 on success and -1 on failure. Failures are reported
 * through the ScriptedMessages passed to the constructor, which shown() turns into "title: text"
 * lines. Switches such as setApplicationAvailable, setWorkbooksAddable, setCellWritesFail and
 * closeActiveWorkbook set up a failure before the call under test. XlsOpen adds a workbook and
 * makes it active, and XlsWriteCell writes into the active one; its optional arguments set, in
 * order, the text format, the column fit and bold.
 */
#include "MemorySpreadsheet.h"
#include "ScriptedMessages.h"

#include <QtTest>

namespace {

// Expected messages, written the way shown() joins them: title, ": ", text.
const QString noApplication = QStringLiteral("Ошибка: Невозможно открыть Microsoft Excel.");
const QString noWorkbook = QStringLiteral("Ошибка: Ошибка открытия файла Microsoft Excel.");

// Every message shown, as "title: text", in order.
QStringList shown(const ScriptedMessages& messages)
{
    QStringList lines;
    for (const ScriptedMessages::Shown& message : messages.errors)
        lines << message.title + QStringLiteral(": ") + message.text;
    return lines;
}

// Selects the failure that writeFailures sets up before its write.
enum class Trouble { None, CellWritesFail, WorkbookClosed };

} // namespace

// Lets Trouble be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Trouble)

class TestMemorySpreadsheet : public QObject {
    Q_OBJECT
private slots:
    void openFailures_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<bool>("applicationAvailable");
        QTest::addColumn<bool>("workbooksAddable");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("workbooks");

        // Columns: whether a workbook was opened before, the two switches, the expected return
        // code, the messages and the workbook count.
        QTest::newRow("new workbook") << false << true << true << 1 << QStringList() << 1;
        // Without the application both messages appear, the second because no workbook could be
        // made either.
        QTest::newRow("no application: both messages")
            << false << false << true << -1 << QStringList{noApplication, noWorkbook} << 0;
        QTest::newRow("workbook cannot be added")
            << false << true << false << -1 << QStringList{noWorkbook} << 0;
        // After a workbook has been opened, losing the application still shows its message, but
        // XlsOpen succeeds and adds a second workbook.
        QTest::newRow("application gone, the one reached before still adds")
            << true << false << true << 1 << QStringList{noApplication} << 2;
        // Here only the earlier workbook exists, so one is counted, and both messages appear.
        QTest::newRow("application gone and no workbook")
            << true << false << false << -1 << QStringList{noApplication, noWorkbook} << 1;
    }
    void openFailures()
    {
        QFETCH(bool, openedBefore);
        QFETCH(bool, applicationAvailable);
        QFETCH(bool, workbooksAddable);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QFETCH(int, workbooks);

        ScriptedMessages shownMessages;
        MemorySpreadsheet xls(shownMessages);
        // The first open happens before the switches change, so it always succeeds.
        if (openedBefore)
            QCOMPARE(xls.XlsOpen(QString()), 1);
        xls.setApplicationAvailable(applicationAvailable);
        xls.setWorkbooksAddable(workbooksAddable);

        QCOMPARE(xls.XlsOpen(QString()), result);
        QCOMPARE(shown(shownMessages), messages);
        QCOMPARE(static_cast<int>(xls.model().workbooks().size()), workbooks);
        // After a successful open the newest workbook is active and accepts a write at sheet 1,
        // column 1, row 1.
        if (result == 1) {
            QCOMPARE(xls.model().activeIndex(), std::optional<int>(workbooks - 1));
            QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Марка")), 1);
            QCOMPARE(xls.activeSheet()->cell(1, 1)->text, QStringLiteral("Марка"));
        }
    }

    void namedFileBecomesTheActiveWorkbook()
    {
        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QCOMPARE(xls.XlsOpen(QStringLiteral("операции.xlsx")), 1);
        QCOMPARE(xls.model().active()->fileName, QStringLiteral("операции.xlsx"));
        QCOMPARE(xls.model().activeIndex(), std::optional<int>(1));
    }

    void writeFailures_data()
    {
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QString>("message");

        // Bad sheet numbers are reported under the sheet title; bad columns and rows, failed
        // writes and a closed workbook under the cell title. Each text names the sheet, column and
        // row that were asked for.
        const QString sheetTitle = QStringLiteral("Ошибочный номер листа Microsoft Excel: ");
        const QString cellTitle = QStringLiteral("Ошибка Microsoft Excel: ");
        const QString at237 = QStringLiteral("Ошибка при записи: лист 2, столбец 3, строка 7");
        const QString at137 = QStringLiteral("Ошибка при записи: лист 1, столбец 3, строка 7");

        QTest::newRow("sheet 2 of one sheet")
            << false << 2 << 3 << 7 << Trouble::None << sheetTitle + at237;
        QTest::newRow("sheet 2 of one sheet, formatted")
            << true << 2 << 3 << 7 << Trouble::None << sheetTitle + at237;
        QTest::newRow("sheet 0") << false << 0 << 3 << 7 << Trouble::None
                                 << sheetTitle + QStringLiteral("Ошибка при записи: лист 0, "
                                                                "столбец 3, строка 7");
        QTest::newRow("column 0") << false << 1 << 0 << 7 << Trouble::None
                                  << cellTitle + QStringLiteral("Ошибка при записи: лист 1, "
                                                                "столбец 0, строка 7");
        // 1048577 is one past the last row a sheet takes, as the row name says.
        QTest::newRow("row past the last") << true << 1 << 3 << 1048577 << Trouble::None
                                           << cellTitle + QStringLiteral("Ошибка при записи: "
                                                                         "лист 1, столбец 3, "
                                                                         "строка 1048577");
        QTest::newRow("cell write fails")
            << false << 1 << 3 << 7 << Trouble::CellWritesFail << cellTitle + at137;
        QTest::newRow("cell write fails, formatted")
            << true << 1 << 3 << 7 << Trouble::CellWritesFail << cellTitle + at137;
        QTest::newRow("workbook closed")
            << false << 1 << 3 << 7 << Trouble::WorkbookClosed << cellTitle + at137;
        QTest::newRow("workbook closed, formatted")
            << true << 1 << 3 << 7 << Trouble::WorkbookClosed << cellTitle + at137;
        // With the workbook closed, even sheet 2 is reported under the cell title, and the text
        // keeps the sheet number asked for.
        QTest::newRow("workbook closed, sheet 2")
            << false << 2 << 3 << 7 << Trouble::WorkbookClosed << cellTitle + at237;
    }
    void writeFailures()
    {
        QFETCH(bool, formatted);
        QFETCH(int, sheet);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(Trouble, trouble);
        QFETCH(QString, message);

        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        // A first cell is written before the failure, to show below that it survives.
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("до")), 1);
        if (trouble == Trouble::CellWritesFail)
            xls.setCellWritesFail(true);
        if (trouble == Trouble::WorkbookClosed)
            xls.closeActiveWorkbook();

        const QString text = QStringLiteral("после");
        // Formatted writes pass true for text format, fit and bold, so a failed write must also
        // leave no fitted column.
        const int result = formatted ? xls.XlsWriteCell(sheet, column, row, text, true, true, true)
                                     : xls.XlsWriteCell(sheet, column, row, text);
        QCOMPARE(result, -1);
        QCOMPARE(shown(messages), QStringList{message});
        // The cell written before stays; the failed one left nothing behind.
        const Worksheet& first = xls.model().workbooks().front().sheets.front();
        // Exactly one cell remains, so the failed write added none, formatted or not.
        QCOMPARE(first.cells().size(), std::size_t(1));
        QCOMPARE(first.cell(1, 1)->text, QStringLiteral("до"));
        QVERIFY(first.fittedColumns().empty());
    }

    void emptyTextWritesNothing_data()
    {
        QTest::addColumn<bool>("formatted");
        QTest::newRow("plain") << false;
        QTest::newRow("formatted") << true;
    }
    void emptyTextWritesNothing()
    {
        QFETCH(bool, formatted);
        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        // The formatted variant asks for a fit, to show that empty text fits no column either.
        const auto writeEmpty = [&](int sheet, int column, int row) {
            return formatted ? xls.XlsWriteCell(sheet, column, row, QString(), false, true, false)
                             : xls.XlsWriteCell(sheet, column, row, QString());
        };
        // Nothing to write needs no workbook, no sheet and no cell.
        QCOMPARE(writeEmpty(1, 1, 1), 1);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        // Sheet 2 does not exist, and column and row 0 are out of range, yet empty text still
        // returns 1 with no message.
        QCOMPARE(writeEmpty(2, 1, 1), 1);
        QCOMPARE(writeEmpty(1, 0, 0), 1);

        QCOMPARE(xls.XlsWriteCell(1, 2, 3, QStringLiteral("было"), true, false, true), 1);
        // Empty text over an existing cell leaves its text and format as they were.
        QCOMPARE(writeEmpty(1, 2, 3), 1);
        QCOMPARE(writeEmpty(1, 4, 4), 1);

        QCOMPARE(shown(messages), QStringList());
        const Worksheet* sheet = xls.activeSheet();
        // The cell keeps the text format and bold set by its one non-empty write.
        QCOMPARE(*sheet->cell(2, 3), (SheetCell{QStringLiteral("было"), true, true}));
        QCOMPARE(sheet->cell(4, 4), nullptr);
        QCOMPARE(sheet->cells().size(), std::size_t(1));
        QVERIFY(sheet->fittedColumns().empty());
    }

    void setVisibleBeforeAnyOpenDoesNothing()
    {
        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        // Before any open the call still returns 1 but changes nothing.
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QVERIFY(!xls.isVisible());

        xls.setApplicationAvailable(false);
        // A failed open does not count as an open for visibility.
        QCOMPARE(xls.XlsOpen(QString()), -1);
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QVERIFY(!xls.isVisible());

        xls.setApplicationAvailable(true);
        // Only after a successful open does visibility follow the calls.
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QVERIFY(xls.isVisible());
        QCOMPARE(xls.XlsSetVisible(false), 1);
        QVERIFY(!xls.isVisible());
    }

    void secondExportWritesIntoItsOwnWorkbook()
    {
        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Марка")), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 2, QStringLiteral("первая")), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);

        // The second open makes a new one-sheet workbook active and leaves the first one, already
        // visible, as it was.
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Наименование")), 1);
        // The new workbook also has one sheet, so writing to sheet 2 fails.
        QCOMPARE(xls.XlsWriteCell(2, 1, 1, QStringLiteral("лист 2")), -1);

        const std::vector<Workbook>& books = xls.model().workbooks();
        QCOMPARE(books.size(), std::size_t(2));
        QCOMPARE(xls.model().activeIndex(), std::optional<int>(1));
        QCOMPARE(books[0].sheets.size(), std::size_t(1));
        QCOMPARE(books[1].sheets.size(), std::size_t(1));
        QCOMPARE(books[0].sheets[0].cell(1, 1)->text, QStringLiteral("Марка"));
        QCOMPARE(books[0].sheets[0].cell(1, 2)->text, QStringLiteral("первая"));
        QCOMPARE(books[1].sheets[0].cell(1, 1)->text, QStringLiteral("Наименование"));
        QCOMPARE(books[1].sheets[0].cells().size(), std::size_t(1));
    }

    void cellFormatAfterTwoWrites_data()
    {
        QTest::addColumn<bool>("firstAsText");
        QTest::addColumn<bool>("firstBold");
        QTest::addColumn<bool>("secondFormatted");
        QTest::addColumn<bool>("secondAsText");
        QTest::addColumn<bool>("secondBold");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<bool>("bold");

        // Bold follows every formatted write, false included, and a plain write keeps it; the text
        // format is only ever turned on, so a formatted write with false leaves it set.
        QTest::newRow("bold false clears bold")
            << false << true << true << false << false << false << false;
        QTest::newRow("bold set on a plain cell")
            << false << false << true << false << true << false << true;
        QTest::newRow("plain write keeps bold")
            << false << true << false << false << false << false << true;
        QTest::newRow("as text sets the text format")
            << false << false << true << true << false << true << false;
        QTest::newRow("as text is never cleared")
            << true << false << true << false << false << true << false;
        QTest::newRow("plain write keeps the text format")
            << true << true << false << false << false << true << true;
    }
    void cellFormatAfterTwoWrites()
    {
        QFETCH(bool, firstAsText);
        QFETCH(bool, firstBold);
        QFETCH(bool, secondFormatted);
        QFETCH(bool, secondAsText);
        QFETCH(bool, secondBold);
        QFETCH(bool, asText);
        QFETCH(bool, bold);

        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        // The first write asks for no fit, so only the format flags matter.
        QCOMPARE(xls.XlsWriteCell(1, 5, 2, QStringLiteral("01"), firstAsText, false, firstBold), 1);
        const QString second = QStringLiteral("Итого");
        QCOMPARE(secondFormatted
                     ? xls.XlsWriteCell(1, 5, 2, second, secondAsText, false, secondBold)
                     : xls.XlsWriteCell(1, 5, 2, second),
                 1);
        // The text is always the second one; only the format flags depend on the row.
        QCOMPARE(*xls.activeSheet()->cell(5, 2), (SheetCell{second, asText, bold}));
    }

    void autoFitFitsTheColumnsValues()
    {
        ScriptedMessages messages;
        MemorySpreadsheet xls(messages);
        QCOMPARE(xls.XlsOpen(QString()), 1);
        // Characters, not bytes: the heading is 12 characters and 22 bytes.
        QCOMPARE(xls.XlsWriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true), 1);
        // Column 1 fits to the longer of its two values: 12 characters against 11.
        QCOMPARE(xls.XlsWriteCell(1, 1, 3, QStringLiteral("Иванов И.И."), true, true, false), 1);
        // The fit takes every value of the column, also those written without one.
        QCOMPARE(xls.XlsWriteCell(1, 2, 1, QStringLiteral("Март 2021")), 1);
        // Column 2 fits to 9, the length of "Март 2021" written without a fit, although the fitted
        // write is only "8".
        QCOMPARE(xls.XlsWriteCell(1, 2, 3, QStringLiteral("8"), false, true, false), 1);
        // Fitting again follows what the column holds now.
        QCOMPARE(xls.XlsWriteCell(1, 3, 3, QStringLiteral("12345"), false, true, false), 1);
        // Column 3 first fits to 5, then to 2 once "12" has replaced "12345".
        QCOMPARE(xls.XlsWriteCell(1, 3, 3, QStringLiteral("12"), false, true, false), 1);
        // Written without a fit: keeps the default width.
        QCOMPARE(xls.XlsWriteCell(1, 33, 2, QStringLiteral("Итого"), true, false, true), 1);

        // Columns 1, 2 and 3 have widths 12, 9 and 2; column 33 was never fitted.
        const std::map<int, int> fitted{{1, 12}, {2, 9}, {3, 2}};
        QCOMPARE(xls.activeSheet()->fittedColumns(), fitted);
        QCOMPARE(xls.activeSheet()->fittedWidth(33), std::nullopt);

        // A new workbook starts with no fitted columns, while the first keeps its own.
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QVERIFY(xls.activeSheet()->fittedColumns().empty());
        QCOMPARE(xls.model().workbooks().front().sheets.front().fittedColumns(), fitted);
    }
};

// Runs without a GUI application, since the test creates no widget.
QTEST_GUILESS_MAIN(TestMemorySpreadsheet)
#include "tst_MemorySpreadsheet.moc"
