/*
 * Checks the note that tells the user where an export saved its workbook. The note is reached
 * through a WidgetMessageService whose folder-opening callback only records the folder and answers
 * from m_opens. Each test gets a fresh service from init. noteFile shows the note or reuses it,
 * and the note's OpenFolder button hands the file's folder to the callback. The tests cover a note
 * that blocks nothing, reuse, a folder that fails to open, a note over a modal dialog, and a note
 * that moves to the next active window when its own window closes.
 */
#include "ui/FileNote.h"
#include "ui/WidgetMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Path of a saved workbook; only its folder is ever passed to the opener.
const QString book = QStringLiteral("/home/otk1/Документы/Выгрузки/Книга1.xlsx");
// The note text as an export would pass it: a fixed line, then the path.
const QString bookNote = QStringLiteral("Книга сохранена в файл\n") + book;

// A folder as the program names it: on Windows a path from the root gains the
// current drive.
QString absolute(const QString& folder)
{
    // Keeps expected folders matching the absolute form the service produces on every platform.
    return QFileInfo(folder).absoluteFilePath();
}

} // namespace

// The note that says where an export wrote its file.
class TestFileNote : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_opened.clear();
        m_opens = true;
        // Records each folder the note asks to open; returning m_opens lets a test make the
        // opening fail.
        m_messages = std::make_unique<WidgetMessageService>([this](const QString& folder) {
            m_opened << folder;
            return m_opens;
        });
    }
    void cleanup() { m_messages.reset(); }

    void noteStopsNothingAndOpensTheFolder()
    {
        m_messages->noteFile(bookNote, book);
        FileNote* note = m_messages->note();
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY(!note->isModal());
        QCOMPARE(note->windowModality(), Qt::NonModal);
        // The note must appear without taking focus from the window the operator is working in.
        QVERIFY(note->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(note->NoteText->text(), bookNote);
        QCOMPARE(note->OpenFolder->text(), QStringLiteral("Открыть папку"));

        note->OpenFolder->click();
        QCOMPARE(m_opened, QStringList{absolute(QStringLiteral("/home/otk1/Документы/Выгрузки"))});
        // A successful open leaves the text alone; only a failure appends a line.
        QCOMPARE(note->NoteText->text(), bookNote);
        note->CloseNote->click();
        QVERIFY(!note->isVisible());
    }

    void laterExportsReuseTheOneNote()
    {
        m_messages->noteFile(bookNote, book);
        FileNote* first = m_messages->note();
        const QString second = QStringLiteral("/tmp/Книга2.xlsx");
        m_messages->noteFile(QStringLiteral("Книга сохранена в файл\n") + second, second);
        // A second noteFile reuses the same note and points it at the new file, so the button
        // opens the new folder.
        QCOMPARE(m_messages->note(), first);
        QCOMPARE(first->filePath(), second);
        first->OpenFolder->click();
        QCOMPARE(m_opened, QStringList{absolute(QStringLiteral("/tmp"))});
    }

    void folderThatCannotBeShownIsSaid()
    {
        m_opens = false;
        m_messages->noteFile(bookNote, book);
        m_messages->note()->OpenFolder->click();
        // The failure line names the folder with native separators, which are backslashes on
        // Windows.
        QCOMPARE(m_messages->note()->NoteText->text(),
                 bookNote + QStringLiteral("\nПапку %1 открыть не удалось.")
                                .arg(QDir::toNativeSeparators(
                                    absolute(QStringLiteral("/home/otk1/Документы/Выгрузки")))));
    }

    // A modal window blocks all windows but its own: the note over it is its own.
    void noteOverAModalWindowBelongsToIt()
    {
        QDialog window;
        QWidget* owner = nullptr;
        // Runs inside exec's event loop. The accept ends exec whether or not the dialog became
        // active, so the test cannot hang.
        QTimer::singleShot(0, &window, [&] {
            if (QTest::qWaitForWindowActive(&window)) {
                m_messages->noteFile(bookNote, book);
                owner = m_messages->note()->parentWidget();
            }
            window.accept();
        });
        window.exec();
        // Stays null if the dialog never became active, which fails the test.
        QCOMPARE(owner, &window);
    }

    // The export's window closes under the note: the note goes with the
    // operator to the next window, where it still answers.
    void noteFollowsTheOperatorWhenItsWindowCloses()
    {
        QWidget journal;
        journal.show();
        QDialog timesheet(&journal);
        timesheet.show();
        timesheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&timesheet));
        m_messages->noteFile(bookNote, book);
        FileNote* note = m_messages->note();
        // The note takes the active window as its parent.
        QCOMPARE(note->parentWidget(), &timesheet);

        timesheet.hide();
        journal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        // The note's new parent follows the change of active window asynchronously, so the
        // comparison is retried until the journal owns the note.
        QTRY_COMPARE(note->parentWidget(), &journal);
        QVERIFY(note->isVisible());
        QCOMPARE(note->NoteText->text(), bookNote);
        // The moved note still opens the folder.
        note->OpenFolder->click();
        QCOMPARE(m_opened, QStringList{absolute(QStringLiteral("/home/otk1/Документы/Выгрузки"))});
    }

private:
    // Rebuilt in init and dropped in cleanup, so no note carries over from one test to the next.
    std::unique_ptr<WidgetMessageService> m_messages;
    QStringList m_opened;
    bool m_opens = true;
};

QTEST_MAIN(TestFileNote)
#include "tst_FileNote.moc"
