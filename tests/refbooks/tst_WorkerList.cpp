/*
 * Tests the worker list window in its role as the record editor's picker, against the test
 * database. initTestCase seeds persons, staff positions and movements once for the whole case.
 * init builds a fresh TestApp connected as sys and a new WorkerListWindow before every test, and
 * cleanup destroys both. Tests drive the window's search field, grid and buttons and read the
 * app's Workers query. Picks run through whileModal: the first lambda acts while the second
 * lambda's pickWorker call is running, and the optional it returns is checked afterwards.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "refbooks/WorkerListWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Registers the pick result type with Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<WorkerPick>)

namespace {
// The fio column of the whole list in the order the grid shows it. Names are kept exactly as
// stored, so the leading blank and the trailing padding stay and the name with a leading blank
// sorts first. The person whose b_employee is false does not appear.
const QStringList everyone = {" Яковлев Я.Я.", "Абрамов А.А.",    "Борисов Б.Б.", "Д'Арк Ж.",
                              "Иванов И.И.",   "Кузнецов К.К.  ", "Петров П.П.",  "Сидоров С.С."};
}

// The worker list as the record editor's picker.
class TestWorkerList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once per case, so the extra rows stay for every test. The four names in everyone
        // that are not inserted here must already exist after the reset.
        m_admin.reset();
        // A padded code and name, a code that is no number, a name with a
        // leading blank, one with a quote, and someone who is no employee.
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) values "
                     "(5, ' 105', 'Кузнецов К.К.  ', true), (6, 'Б-7', 'Борисов Б.Б.', true), "
                     "(7, '107', ' Яковлев Я.Я.', true), (8, '108', 'Д''Арк Ж.', true), "
                     "(9, '109', 'Уволенный У.У.', false)");
        // Only movement 1 is open-ended, giving employee 2 position 1 since 30 days ago. Movement
        // 2 gives employee 3 position 2 but ended yesterday, so it does not count today.
        m_admin.exec("insert into hrms_staffpos.staffpos(id, s_caption) values "
                     "(1, 'Сварщик'), (2, 'Резчик')");
        m_admin.exec("insert into hrms_movement.movement(id, id_employee, id_staffpos, d_begin, "
                     "d_end) values (1, 2, 1, now()::date - 30, null), "
                     "(2, 3, 2, now()::date - 60, now()::date - 1)");
    }
    void init()
    {
        // A new app and window before every test, so query state, messages and Picked never carry
        // over from a previous test.
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_window = std::make_unique<WorkerListWindow>(m_app->context);
    }
    void cleanup()
    {
        // The window goes first because it was built from m_app's context.
        m_window.reset();
        m_app.reset();
    }

    void listShowsEmployeesWithTodaysPosition()
    {
        workers().open();
        const QTableView& grid = *m_window->DBGrid1;
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ФИО"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Должность"));
        // The grid shows the same rows and order as everyone, with the padding untouched.
        QCOMPARE(columnTexts(grid, 0), everyone);
        // Петров has a current movement; Сидоров's ended yesterday.
        QCOMPARE(columnTexts(grid, 1), (QStringList{"", "", "", "", "", "", "Сварщик", ""}));
    }

    void searchKeepsNamesBeginningWithTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // An empty text applies no filter at all.
        QTest::newRow("nothing") << "" << everyone;
        QTest::newRow("first letters") << "Пе" << QStringList{"Петров П.П."};
        // Matching is a prefix test on the stored text, not on a trimmed one.
        QTest::newRow("leading blank matches only a leading blank")
            << " " << QStringList{" Яковлев Я.Я."};
        // The name that starts with a blank does not match its first letter.
        QTest::newRow("name after its leading blank") << "Я" << QStringList{};
        QTest::newRow("quote") << "Д'А" << QStringList{"Д'Арк Ж."};
        QTest::newRow("lone quote") << "'" << QStringList{};
        // The quote is taken as text to match, so the filter gains no extra condition: no rows and
        // no error.
        QTest::newRow("quote trying to widen the filter") << "x' or fio like '" << QStringList{};
    }
    void searchKeepsNamesBeginningWithTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        workers().open();
        m_window->Edit1->setText("Си"); // a previous search is replaced, not narrowed
        m_window->Edit1->setText(typed);
        QCOMPARE(columnTexts(*m_window->DBGrid1, 0), names);
        // No typed text, quotes included, may produce an error message.
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void keysInTheSearchField()
    {
        workers().open();
        QLineEdit& edit = *m_window->Edit1;
        // Real key events, so the field's own key handling is exercised rather than setText.
        typeText(edit, "Ива");
        QCOMPARE(edit.text(), QStringLiteral("Ива"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("Ив"));
        // Clearing the text brings back the full list with the first row current.
        edit.clear();

        // rowNumber counts from 1 while the grid's index counts from 0: after two Down presses row
        // number 3 is grid row 2.
        QCOMPARE(workers().rowNumber(), 1);
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(workers().rowNumber(), 3);
        QCOMPARE(m_window->DBGrid1->currentIndex().row(), 2);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(workers().rowNumber(), 2);

        // Keys that would move in or delete from the text do nothing there.
        edit.setText("Петров");
        edit.setCursorPosition(3);
        // Each key is sent with the cursor in the middle of the text, where every one of them
        // would otherwise change the text or the cursor.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete})
            QTest::keyClick(&edit, key);
        QCOMPARE(edit.text(), QStringLiteral("Петров"));
        QCOMPARE(edit.cursorPosition(), 3);
    }

    void pickHandsBackTrimmedValues_data()
    {
        QTest::addColumn<QString>("fio");
        QTest::addColumn<bool>("byDoubleClick");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("w_id");
        QTest::addColumn<qlonglong>("p_id");
        // The stored name and the code ' 105' both carry blanks. The pick hands back the trimmed
        // name and the code parsed as the number 105, while p_id is the person's id 5.
        QTest::newRow("button, padded name and code")
            << "Кузнецов К.К.  " << false << "Кузнецов К.К." << 105 << qlonglong(5);
        QTest::newRow("double-click")
            << "Петров П.П." << true << "Петров П.П." << 102 << qlonglong(2);
    }
    void pickHandsBackTrimmedValues()
    {
        QFETCH(QString, fio);
        QFETCH(bool, byDoubleClick);
        QFETCH(QString, name);
        QFETCH(int, w_id);
        QFETCH(qlonglong, p_id);
        const auto pick = whileModal(
            *m_window,
            [&] {
                // Makes the picked person current before the pick action.
                QVERIFY(workers().locate("fio", fio));
                if (byDoubleClick)
                    doubleClickRow(*m_window->DBGrid1, workers().rowNumber() - 1);
                else
                    m_window->Button2->click();
            },
            [&] { return m_window->pickWorker(); });
        QVERIFY(pick.has_value());
        QVERIFY(pick->row.has_value());
        QCOMPARE(pick->row->fio, name);
        QCOMPARE(pick->row->w_id, w_id);
        QCOMPARE(pick->row->p_id, p_id);
        // A completed pick sets Picked to 1 and closes the Workers query.
        QCOMPARE(m_window->Picked, 1);
        QVERIFY(!workers().isOpen());
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    // Person keys are numeric(15,0): one beyond 32 bits is handed back as it is.
    void pickHandsBackAPersonKeyBeyond32Bits()
    {
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) values "
                     "(3000000000, '110', 'Широков Ш.Ш.', true)");
        // Removes the extra person even if a check fails, since the reset in initTestCase runs
        // only once per case.
        const auto removePerson = qScopeGuard(
            [&] { m_admin.exec("delete from cmn_contractor.person where id = 3000000000"); });
        const auto pick = whileModal(
            *m_window,
            [&] {
                QVERIFY(workers().locate("fio", "Широков Ш.Ш."));
                m_window->Button2->click();
            },
            [&] { return m_window->pickWorker(); });
        QVERIFY(pick.has_value());
        QVERIFY(pick->row.has_value());
        QCOMPARE(pick->row->w_id, 110);
        // p_id comes back as 64 bits, so the key stays intact.
        QCOMPARE(pick->row->p_id, 3000000000LL);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void pickFromAnEmptyListCompletesWithoutValues()
    {
        const auto pick = whileModal(
            *m_window,
            [&] {
                // No stored name begins with Щ, so the list is empty.
                m_window->Edit1->setText("Щ");
                QVERIFY(workers().isEmpty());
                // Row -1 stands for no row at all, and the pick still completes with an empty row.
                doubleClickRow(*m_window->DBGrid1, -1);
            },
            [&] { return m_window->pickWorker(); });
        QVERIFY(pick.has_value());
        QVERIFY(!pick->row.has_value());
        QCOMPARE(m_window->Picked, 1);
    }

    void codeThatIsNoNumberStopsThePick()
    {
        // Recorded inside the modal run, because once it returns the window is already closed.
        bool stayedOpen = false;
        int flag = -1;
        const auto pick = whileModal(
            *m_window,
            [&] {
                QVERIFY(workers().locate("fio", "Борисов Б.Б."));
                m_window->Button2->click();
                stayedOpen = m_window->isVisible();
                flag = m_window->Picked;
                // Leaving by Button4 ends the modal run; without it pickWorker would not return.
                m_window->Button4->click();
            },
            [&] { return m_window->pickWorker(); });
        QVERIFY(stayedOpen);
        QCOMPARE(flag, 0);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        // The error names the code that could not be read as a number.
        QVERIFY(m_app->messages.errors[0].text.contains("Б-7"));
        // The failed pick does not count, so leaving afterwards hands back nothing.
        QCOMPARE(pick, std::nullopt);
        QCOMPARE(m_window->Picked, 0);
    }

    void leavingWithoutAPickHandsBackNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Выход") << false;
        QTest::newRow("close box") << true;
    }
    void leavingWithoutAPickHandsBackNothing()
    {
        QFETCH(bool, closeBox);
        const auto pick = whileModal(
            *m_window,
            [&] {
                // Both the close box and Button4 end the pick the same way.
                if (closeBox)
                    m_window->close();
                else
                    m_window->Button4->click();
            },
            [&] { return m_window->pickWorker(); });
        QCOMPARE(pick, std::nullopt);
        QCOMPARE(m_window->Picked, 0);
        // The query is closed whichever way the window was left.
        QVERIFY(!workers().isOpen());
    }

    void openerShowsThePickButtonAndAClearedSearch()
    {
        // Left from a previous opening: a search text and a hidden pick button.
        workers().open();
        m_window->Edit1->setText("Пе");
        m_window->Edit1->hide();
        m_window->Button2->hide();
        m_window->Button2->setText("x");
        // Closing the query leaves the hidden widgets and the stale search text behind for
        // pickWorker to reset.
        workers().close();

        bool open = false, pickVisible = false, pickDefault = false, searchVisible = false;
        QString caption, search;
        int rows = 0;
        // The window's state can only be observed while pickWorker has it shown.
        whileModal(
            *m_window,
            [&] {
                open = workers().isOpen();
                rows = workers().rowCount();
                caption = m_window->Button2->text();
                pickVisible = m_window->Button2->isVisible();
                pickDefault = m_window->Button2->isDefault();
                searchVisible = m_window->Edit1->isVisible();
                search = m_window->Edit1->text();
            },
            [&] { return m_window->pickWorker(); });
        QVERIFY(open);
        // All rows, so the old search text no longer filters the list.
        QCOMPARE(rows, everyone.size());
        QCOMPARE(caption, QStringLiteral("Выбрать"));
        QVERIFY(pickVisible);
        QVERIFY(pickDefault);
        QVERIFY(searchVisible);
        QCOMPARE(search, QString());
        QCOMPARE(m_window->objectName(), QStringLiteral("TForm5"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Список рабочих"));
    }

private:
    // The query the window lists. It belongs to m_app, so it is usable only between init and
    // cleanup.
    db::Query& workers() { return m_app->data.Workers; }

    // The administrative connection used for seeding, alive for the whole case.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<WorkerListWindow> m_window;
};

// Starts a QApplication, which the widgets need.
QTEST_MAIN(TestWorkerList)
#include "tst_WorkerList.moc"
