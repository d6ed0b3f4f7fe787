/*
 * Exercises XlsxSpreadsheet by driving its XlsOpen, XlsWriteCell and XlsSetVisible calls, then
 * reading each saved .xlsx back through readXlsx as JSON of sheets, cells and column widths.
 * StubOpener takes the place of the opener function, so the tests see which paths would be opened
 * and can make an opening fail. ScriptedMessages collects error boxes and notes, which shown and
 * noted flatten into lines that can be compared. Each test gets a fresh temporary directory from
 * init, and the export folder is a subfolder of it that does not exist yet. The last data-driven
 * test pins cellNumber, which decides whether a written text is stored as a number.
 */
#include "ScriptedMessages.h"
#include "XlsxReadBack.h"
#include "spreadsheet/CellNumber.h"
#include "spreadsheet/XlsxSpreadsheet.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// These are the two error lines, as shown prints them, that a refused XlsOpen on an unusable
// export folder is expected to raise; a refused named file raises only the second.
const QString noApplication = QStringLiteral("Ошибка: Невозможно открыть Microsoft Excel.");
const QString noWorkbook = QStringLiteral("Ошибка: Ошибка открытия файла Microsoft Excel.");

// Flattens each error box into "title: text" so a whole sequence of messages can be checked with
// one QCOMPARE.
QStringList shown(const ScriptedMessages& messages)
{
    QStringList lines;
    for (const ScriptedMessages::Shown& message : messages.errors)
        lines << message.title + QStringLiteral(": ") + message.text;
    return lines;
}

// The notes about written files, each as the file it names and its text.
QStringList noted(const ScriptedMessages& messages)
{
    QStringList lines;
    for (const ScriptedMessages::Note& note : messages.notes)
        lines << note.filePath + QStringLiteral(": ") + note.text;
    return lines;
}

// The note expected after a save is filed under the path itself, and its text repeats the path in
// native separators so the user sees it in the platform's own form.
QString savedNote(const QString& path)
{
    return path + QStringLiteral(": Книга сохранена в файл\n") + QDir::toNativeSeparators(path);
}

// Builds the JSON shape readXlsx gives for one cell; the helpers below fix the type to "s" for
// text or "n" for number, and the format to General or "@".
QJsonObject cell(const QJsonValue& value, const QString& type, const QString& format, bool bold)
{
    return QJsonObject{{QStringLiteral("value"), value},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("format"), format},
                       {QStringLiteral("bold"), bold}};
}

QJsonObject text(const QString& value, bool bold = false)
{
    return cell(value, QStringLiteral("s"), QStringLiteral("General"), bold);
}

// A text cell in the "@" format, which the test expects whenever a value is written with the first
// flag of XlsWriteCell set.
QJsonObject textFormatted(const QString& value, bool bold = false)
{
    return cell(value, QStringLiteral("s"), QStringLiteral("@"), bold);
}

QJsonObject number(double value, bool bold = false)
{
    return cell(value, QStringLiteral("n"), QStringLiteral("General"), bold);
}

// The width a file stores for a column of the given width in characters: the
// cell padding of 5 pixels added to 7-pixel digits, in steps of 1/256.
double storedWidth(int characters)
{
    // For 14 characters: (98 + 5) / 7 * 256 ≈ 3766.86, floored to 3766, and 3766 / 256 =
    // 14.7109375.
    return std::floor((characters * 7 + 5) / 7.0 * 256) / 256;
}

// The .xlsx file read back, failing the test when it cannot be read.
#define READ_XLSX(contents, path)                                                                  \
    const QJsonObject contents = readXlsx(path);                                                   \
    QVERIFY2(!contents.contains(QStringLiteral("error")),                                          \
             qPrintable(contents.value(QStringLiteral("error")).toString()))

// Records the files it is asked to open instead of opening them.
struct StubOpener {
    // Every path handed to the opener, in call order, with repeats kept.
    QStringList opened;
    // What the opener reports back; setting it to false makes the note for a saved file gain a
    // line saying it could not be opened.
    bool succeeds = true;

    // The returned lambda captures this, so the StubOpener must outlive the XlsxSpreadsheet that
    // holds the function.
    XlsxSpreadsheet::FileOpener function()
    {
        return [this](const QString& path) {
            opened << path;
            return succeeds;
        };
    }
};

} // namespace

class TestXlsxSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    // A new temporary directory for each test keeps numbered books from one test out of the next;
    // replacing the unique_ptr destroys the previous directory, which QTemporaryDir removes by
    // default.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath(QStringLiteral("Выгрузки"));
    }

    // Writes a small timesheet and a row of plain values, then checks every cell's type, format
    // and boldness, and the fitted column widths in the saved file.
    void writtenWorkbookReadsBack()
    {
        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        // An empty name asks for a numbered book in the export folder, and this call must create
        // that folder, as the next check shows.
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QVERIFY(QFileInfo(m_folder).isDir());
        // Hiding neither saves nor opens anything, as the empty opener list checked below
        // confirms.
        QCOMPARE(xls.XlsSetVisible(false), 1);

        // A month timesheet's header and one worker, through the formatted write.
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Март 2021"), true, true, true), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true), 1);
        // Judging by the expected cells, the flags are: keep as text, fit the column, bold; with
        // the first flag off, "1" becomes a number even in the bold header row, so B2 reads back
        // as number(1, true).
        QCOMPARE(xls.XlsWriteCell(1, 2, 2, QStringLiteral("1"), false, true, true), 1);
        // Column 33 is AG; its width later comes from "Итого", five characters, not from "176"
        // below it.
        QCOMPARE(xls.XlsWriteCell(1, 33, 2, QStringLiteral("Итого"), true, true, true), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 3, QStringLiteral("Иванов И.И."), true, true, false), 1);
        QCOMPARE(xls.XlsWriteCell(1, 2, 3, QStringLiteral("8"), false, true, false), 1);
        QCOMPARE(xls.XlsWriteCell(1, 33, 3, QStringLiteral("176"), false, true, false), 1);
        // Plain writes: numbers with either separator, texts, and a number kept as text.
        QCOMPARE(xls.XlsWriteCell(1, 3, 5, QStringLiteral("12,5")), 1);
        QCOMPARE(xls.XlsWriteCell(1, 4, 5, QStringLiteral("-0.75")), 1);
        QCOMPARE(xls.XlsWriteCell(1, 5, 5, QStringLiteral("Заготовки")), 1);
        // With the text flag, "007" keeps its leading zeros, although cellNumber on its own would
        // read it as 7.
        QCOMPARE(xls.XlsWriteCell(1, 6, 5, QStringLiteral("007"), true, false, false), 1);
        // cellNumber accepts neither a group separator nor a unit, so this value and the next stay
        // plain text.
        QCOMPARE(xls.XlsWriteCell(1, 7, 5, QStringLiteral("1 000")), 1);
        QCOMPARE(xls.XlsWriteCell(1, 8, 5, QStringLiteral("12,5 кг")), 1);
        QCOMPARE(xls.XlsWriteCell(1, 9, 5, QStringLiteral("жирный"), false, false, true), 1);
        // Writing the same cell again replaces both its value and its boldness.
        QCOMPARE(xls.XlsWriteCell(1, 9, 5, QStringLiteral("обычный"), false, false, false), 1);
        QVERIFY(opener.opened.isEmpty());

        // Showing is what saves the book: it is written as Книга1.xlsx and handed to the opener
        // once.
        QCOMPARE(xls.XlsSetVisible(true), 1);
        const QString path = QDir(m_folder).filePath(QStringLiteral("Книга1.xlsx"));
        QCOMPARE(opener.opened, QStringList{path});
        QCOMPARE(shown(messages), QStringList());
        // Whatever the desktop made of the file, the user reads where it is.
        QCOMPARE(noted(messages), QStringList{savedNote(path)});

        READ_XLSX(contents, path);
        QCOMPARE(contents.value(QStringLiteral("sheets")).toArray(),
                 QJsonArray{QStringLiteral("Лист1")});
        const QJsonObject cells{
            {QStringLiteral("A1"), textFormatted(QStringLiteral("Март 2021"), true)},
            {QStringLiteral("A2"), textFormatted(QStringLiteral("Фамилия И.О."), true)},
            {QStringLiteral("B2"), number(1, true)},
            {QStringLiteral("AG2"), textFormatted(QStringLiteral("Итого"), true)},
            {QStringLiteral("A3"), textFormatted(QStringLiteral("Иванов И.И."))},
            {QStringLiteral("B3"), number(8)},
            {QStringLiteral("AG3"), number(176)},
            {QStringLiteral("C5"), number(12.5)},
            {QStringLiteral("D5"), number(-0.75)},
            {QStringLiteral("E5"), text(QStringLiteral("Заготовки"))},
            {QStringLiteral("F5"), textFormatted(QStringLiteral("007"))},
            {QStringLiteral("G5"), text(QStringLiteral("1 000"))},
            {QStringLiteral("H5"), text(QStringLiteral("12,5 кг"))},
            {QStringLiteral("I5"), text(QStringLiteral("обычный"))},
        };
        // The whole object is compared, so any cell not listed here would fail the check.
        QCOMPARE(contents.value(QStringLiteral("cells")).toObject(), cells);
        // Two characters of margin beside the widest value.
        const QJsonObject widths{{QStringLiteral("A"), storedWidth(12 + 2)},
                                 {QStringLiteral("B"), storedWidth(1 + 2)},
                                 {QStringLiteral("AG"), storedWidth(5 + 2)}};
        // Only columns A, B and AG were written with the fit flag, so the columns of row 5 store
        // no width; for A, the 12 characters of "Фамилия И.О." plus 2 give storedWidth(14) =
        // 14.7109375.
        QCOMPARE(contents.value(QStringLiteral("widths")).toObject(), widths);
    }

    // A foreign Книга1.xlsx already in the folder must be stepped over and left untouched; each
    // XlsOpen takes the next free number, and a new spreadsheet object searches from 1 again.
    void booksAreNumberedAndNeverOverwriteAFile()
    {
        QVERIFY(QDir().mkpath(m_folder));
        const QDir folder(m_folder);
        QFile foreign(folder.filePath(QStringLiteral("Книга1.xlsx")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("чужой файл");
        foreign.close();

        ScriptedMessages messages;
        StubOpener opener;
        {
            XlsxSpreadsheet xls(messages, m_folder, opener.function());
            QCOMPARE(xls.XlsOpen(QString()), 1);
            QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("первая")), 1);
            QCOMPARE(xls.XlsSetVisible(true), 1);
            // The new book takes Книга3, since 1 is the foreign file and 2 was just saved.
            QCOMPARE(xls.XlsOpen(QString()), 1);
            QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("вторая")), 1);
            QCOMPARE(xls.XlsSetVisible(true), 1);
            // Shown again unchanged: nothing is saved or opened twice.
            QCOMPARE(xls.XlsSetVisible(true), 1);
            // Changed after showing: the same file is saved again.
            QCOMPARE(xls.XlsWriteCell(1, 1, 2, QStringLiteral("дописано")), 1);
            // Saved again to Книга3 and opened a second time, which is why third appears twice in
            // the opener list.
            QCOMPARE(xls.XlsSetVisible(true), 1);
        }
        {
            // The next run counts from 1 again and steps over the files already there.
            XlsxSpreadsheet xls(messages, m_folder, opener.function());
            QCOMPARE(xls.XlsOpen(QString()), 1);
            // Shown with no writes at all, the empty book is still saved, as Книга4 with no cells.
            QCOMPARE(xls.XlsSetVisible(true), 1);
        }

        const QString second = folder.filePath(QStringLiteral("Книга2.xlsx"));
        const QString third = folder.filePath(QStringLiteral("Книга3.xlsx"));
        const QString fourth = folder.filePath(QStringLiteral("Книга4.xlsx"));
        // The parentheses stop the commas of the braced list from splitting the QCOMPARE macro's
        // arguments.
        QCOMPARE(opener.opened, (QStringList{second, third, third, fourth}));
        QCOMPARE(shown(messages), QStringList());
        QCOMPARE(noted(messages), (QStringList{savedNote(second), savedNote(third),
                                               savedNote(third), savedNote(fourth)}));
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        // The foreign file must still hold exactly the bytes written at the start.
        QCOMPARE(foreign.readAll(), QByteArray("чужой файл"));

        READ_XLSX(first, second);
        QCOMPARE(first.value(QStringLiteral("cells")).toObject(),
                 (QJsonObject{{QStringLiteral("A1"), text(QStringLiteral("первая"))}}));
        READ_XLSX(rewritten, third);
        QCOMPARE(rewritten.value(QStringLiteral("cells")).toObject(),
                 (QJsonObject{{QStringLiteral("A1"), text(QStringLiteral("вторая"))},
                              {QStringLiteral("A2"), text(QStringLiteral("дописано"))}}));
        READ_XLSX(empty, fourth);
        QCOMPARE(empty.value(QStringLiteral("cells")).toObject(), QJsonObject());
    }

    // When the opener fails, the file is still saved and its note gains a line asking the user to
    // open it themselves; no error box appears.
    void unopenedFileNamesItsPlace()
    {
        ScriptedMessages messages;
        StubOpener opener;
        opener.succeeds = false;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Марка")), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);

        const QString path = QDir(m_folder).filePath(QStringLiteral("Книга1.xlsx"));
        // Said beside the work, not in a box the user must answer first.
        QCOMPARE(shown(messages), QStringList());
        QCOMPARE(noted(messages),
                 QStringList{savedNote(path) +
                             QStringLiteral("\nно открыть её не удалось. Откройте этот файл в "
                                            "программе для работы с таблицами.")});
        READ_XLSX(contents, path);
        QCOMPARE(contents.value(QStringLiteral("cells")).toObject(),
                 (QJsonObject{{QStringLiteral("A1"), text(QStringLiteral("Марка"))}}));
    }

    // Both rows make the folder impossible to create, because the path either runs through a
    // regular file or is the regular file itself.
    void unusableFolderCannotOpen_data()
    {
        QTest::addColumn<QString>("folder");
        // Built on a plain file, so that not even the superuser can write there.
        QTest::newRow("folder inside a file") << QStringLiteral("файл/Выгрузки");
        QTest::newRow("folder is a file") << QStringLiteral("файл");
    }
    void unusableFolderCannotOpen()
    {
        QFETCH(QString, folder);
        QFile plain(m_dir->filePath(QStringLiteral("файл")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_dir->filePath(folder), opener.function());
        // XlsOpen returns -1 and raises both error lines, noApplication first.
        QCOMPARE(xls.XlsOpen(QString()), -1);
        QCOMPARE(shown(messages), (QStringList{noApplication, noWorkbook}));
        // Without a workbook there is nothing to save, show or complain about.
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QVERIFY(opener.opened.isEmpty());
        // Still two errors, so the XlsSetVisible call added none.
        QCOMPARE(messages.errors.size(), 2);
    }

    // The folder is swapped for a plain file after the book was opened, so the save at show time
    // must fail with an error naming the folder, and a later XlsOpen must fail as it does at
    // start.
    void folderLostAfterAnOpen()
    {
        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        QCOMPARE(xls.XlsOpen(QString()), 1);
        QVERIFY(QDir(m_folder).removeRecursively());
        QFile plain(m_folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        // The workbook added before cannot be saved; the user learns where it failed.
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Марка")), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QCOMPARE(shown(messages),
                 QStringList{QStringLiteral("Ошибка: Не удалось сохранить книгу в папку\n") +
                             QDir::toNativeSeparators(m_folder)});
        QCOMPARE(noted(messages), QStringList());
        // Cleared so the next check sees only what the new XlsOpen raises.
        messages.errors.clear();
        // A new workbook has nowhere to go.
        QCOMPARE(xls.XlsOpen(QString()), -1);
        QCOMPARE(shown(messages), (QStringList{noApplication, noWorkbook}));
        QVERIFY(opener.opened.isEmpty());
    }

    // A named path is used as given: XlsOpen creates nothing, the save goes to exactly that file,
    // and no numbered book appears in the export folder.
    void namedFileIsWhereTheWorkbookGoes()
    {
        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        const QString path = m_dir->filePath(QStringLiteral("операции.xlsx"));
        QCOMPARE(xls.XlsOpen(path), 1);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Цена")), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QCOMPARE(opener.opened, QStringList{path});
        READ_XLSX(contents, path);
        QCOMPARE(contents.value(QStringLiteral("cells")).toObject(),
                 (QJsonObject{{QStringLiteral("A1"), text(QStringLiteral("Цена"))}}));
        QVERIFY(!QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("Книга1.xlsx"))));
    }

    // The named file's folder exists at XlsOpen but is gone at show time, so the error names the
    // file rather than the folder, and the opener receives nothing.
    void namedFileWithoutItsFolderIsReported()
    {
        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        const QString folder = m_dir->filePath(QStringLiteral("отчёты"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("операции.xlsx"));
        QCOMPARE(xls.XlsOpen(path), 1);
        QVERIFY(QDir(folder).removeRecursively());

        QCOMPARE(xls.XlsWriteCell(1, 1, 1, QStringLiteral("Цена")), 1);
        QCOMPARE(xls.XlsSetVisible(true), 1);
        QCOMPARE(shown(messages),
                 QStringList{QStringLiteral("Ошибка: Не удалось сохранить книгу в файл\n") +
                             QDir::toNativeSeparators(path)});
        QCOMPARE(noted(messages), QStringList());
        QVERIFY(opener.opened.isEmpty());
    }

    // Three names that cannot take a new workbook: an existing directory, a path under a regular
    // file, and an existing regular file, which must not be overwritten.
    void unwritableNamedFileCannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << QStringLiteral("папка");
        QTest::newRow("inside a plain file") << QStringLiteral("файл/книга.xlsx");
        QTest::newRow("an existing file is not replaced") << QStringLiteral("файл");
    }
    void unwritableNamedFileCannotOpen()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("папка")));
        QFile plain(m_dir->filePath(QStringLiteral("файл")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        ScriptedMessages messages;
        StubOpener opener;
        XlsxSpreadsheet xls(messages, m_folder, opener.function());
        // Only noWorkbook is expected here, unlike an unusable export folder, which also raises
        // noApplication.
        QCOMPARE(xls.XlsOpen(m_dir->filePath(name)), -1);
        QCOMPARE(shown(messages), QStringList{noWorkbook});
        // A refused open leaves no workbook in the model, and the existing file keeps its zero
        // size.
        QVERIFY(xls.model().workbooks().empty());
        QCOMPARE(QFileInfo(m_dir->filePath(QStringLiteral("файл"))).size(), 0);
    }

    // Going by these rows, a number is an optional leading minus, then digits, then at most one
    // comma or point with digits on both sides; signs other than minus, exponents, spaces, units,
    // digits of other scripts, infinity and values past the double range give no number.
    void cellNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");

        QTest::newRow("integer") << QStringLiteral("176") << true << 176.0;
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << true << 12.5;
        QTest::newRow("decimal point") << QStringLiteral("12.5") << true << 12.5;
        QTest::newRow("negative") << QStringLiteral("-0,75") << true << -0.75;
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("minus alone") << QStringLiteral("-") << false << 0.0;
        QTest::newRow("separator last") << QStringLiteral("12,") << false << 0.0;
        QTest::newRow("separator first") << QStringLiteral(",5") << false << 0.0;
        QTest::newRow("two separators") << QStringLiteral("1,2,3") << false << 0.0;
        QTest::newRow("group separator") << QStringLiteral("1 000") << false << 0.0;
        QTest::newRow("plus sign") << QStringLiteral("+5") << false << 0.0;
        QTest::newRow("exponent") << QStringLiteral("1E5") << false << 0.0;
        QTest::newRow("leading space") << QStringLiteral(" 8") << false << 0.0;
        QTest::newRow("unit") << QStringLiteral("12,5 кг") << false << 0.0;
        QTest::newRow("other digits") << QStringLiteral("٣") << false << 0.0;
        QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
        QTest::newRow("too large")
            << QStringLiteral("1%1").arg(QString(400, QLatin1Char('0'))) << false << 0.0;
    }
    void cellNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        // The leading :: picks the free function cellNumber rather than this slot of the same
        // name.
        const std::optional<double> number = ::cellNumber(text);
        QCOMPARE(number.has_value(), isNumber);
        // The value is compared only when a number is expected, because otherwise the optional is
        // empty.
        if (isNumber)
            QCOMPARE(*number, value);
    }

private:
    // Held through a pointer so init can replace it with a fresh directory for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The export folder path inside m_dir; init only names it and does not create it.
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestXlsxSpreadsheet)
#include "tst_XlsxSpreadsheet.moc"
