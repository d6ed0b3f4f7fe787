/*
 * Drives a JournalWindow over a seeded journal to test fast entry. The search box narrows the
 * shown shift to workers whose name starts with the typed text, and the totals bar recounts
 * records, hours and money after each shift switch, search and reload. The buttons' keys act only
 * where the login's role enables the button. init() reseeds the database, logs in with the clock
 * at 10:00 on Monday 4 March 2024 and activates a fresh window before each test. Tests replace the
 * record openers with counters, so add, change and copy can be seen without any editor opening.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "core/Roles.h"
#include "db/Query.h"
#include "journal/JournalTotalsBar.h"
#include "journal/JournalWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {
// The date every seeded record carries and the test clock's day, so activation loads them into the
// shifts.
const QDate monday(2024, 3, 4);
} // namespace

// What the journal offers for fast entry: the search above the grid, the
// totals under it and the keys of its buttons.
class TestJournalEntry : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        // Shift 1 in the grid's order: Иванов (1), Петров (2), Сидоров (3, 4);
        // records 1 and 3 have materials. Shift 2: Абрамов (5), Сидоров (6).
        m_admin.exec(
            "insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
            "smena, color, time, vvod, ok, prize) values "
            "(1, 101, 1, 1, 12.5, 10, 0, '2024-03-04', 1, 0, 8, now(), 'no', 0),"
            "(2, 102, 2, 2, 20, 2, 0, '2024-03-04', 1, 0, 4, now(), 'no', 0),"
            "(3, 103, 1, 1, 12.5, 4, 1, '2024-03-04', 1, 0, 6, now(), 'no', 0),"
            "(4, 103, 2, 2, 20, 1, 0, '2024-03-04', 1, 0, 2, now(), 'no', 0),"
            "(5, 104, 1, 1, 10, 3, 0, '2024-03-04', 2, 0, 5, now(), 'no', 0),"
            "(6, 103, 1, 1, 12.5, 1, 0, '2024-03-04', 2, 0, 3, now(), 'no', 0)");
        m_admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use) "
                     "values (1, 20, 1), (3, 20, 1)");
        m_app = std::make_unique<TestApp>(QDateTime(monday, QTime(10, 0)));
        m_app->logIn();
        m_window = std::make_unique<JournalWindow>(m_app->context);
        m_window->FormActivate();
    }
    void cleanup()
    {
        // The window was built on m_app->context, so it is destroyed first.
        m_window.reset();
        m_app.reset();
    }

    void searchNarrowsTheShiftToWorkersByNamePrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Both rows are records 3 and 4 of shift 1, the one worker with two records there.
        const QStringList sidorov{"Сидоров С.С.", "Сидоров С.С."};
        QTest::newRow("first letters") << "Сид" << sidorov;
        QTest::newRow("any letter case") << "сИД" << sidorov;
        QTest::newRow("name and initial") << "Иванов И" << QStringList{"Иванов И.И."};
        // Only a prefix matches, so letters taken from inside the name find nothing, and the typed
        // text is compared untrimmed.
        QTest::newRow("inside the name does not match") << "идоров" << QStringList{};
        QTest::newRow("a trailing blank as typed") << "Сид " << QStringList{};
        // A quote or a percent sign must reach the filter as a plain character: no error message,
        // and no rows rather than every row.
        QTest::newRow("a quote cannot break the filter") << "О'Нил" << QStringList{};
        QTest::newRow("a percent sign stands for itself") << "%" << QStringList{};
    }
    void searchNarrowsTheShiftToWorkersByNamePrefix()
    {
        QFETCH(QString, typed);
        typeText(*m_window->EditSearch, typed);
        QTEST(columnTexts(*m_window->DBGrid2, 0), "shown");
        QVERIFY(m_app->messages.errors.isEmpty());
        m_window->EditSearch->clear();
        // Clearing the field brings back all four records of shift 1.
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 4);
    }

    void escEmptiesTheSearchAndKeepsTheJournalOpen()
    {
        showActive();
        // Ctrl+F is sent to the window, not to the field, so the shortcut itself must move focus
        // into the search.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(m_window->EditSearch->hasFocus());
        typeText(*m_window->EditSearch, "Пет");
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Петров П.П."});
        // Esc inside the field belongs to the search: it empties the text and lifts the filter
        // from Smena1 instead of closing the window.
        QTest::keyClick(m_window->EditSearch, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->EditSearch->text().isEmpty());
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 4);
        QVERIFY(!m_app->data.Smena1.isFiltered());
    }

    void upDownAndEnterInTheSearchWalkTheNarrowedRows()
    {
        showActive();
        typeText(*m_window->EditSearch, "Сид");
        m_window->EditSearch->setFocus();
        // Record 3 is current after the search, so Down reaches record 4 and Up returns to 3,
        // moving the query while focus stays in the field.
        QTest::keyClick(m_window->EditSearch, Qt::Key_Down);
        QCOMPARE(m_app->data.Smena1.integer("id"), 4);
        QTest::keyClick(m_window->EditSearch, Qt::Key_Up);
        QCOMPARE(m_app->data.Smena1.integer("id"), 3);
        // Return hands focus to the grid and keeps the typed text, so the narrowing stays on.
        QTest::keyClick(m_window->EditSearch, Qt::Key_Return);
        QVERIFY(m_window->DBGrid2->hasFocus());
        QCOMPARE(m_window->EditSearch->text(), QStringLiteral("Сид"));
    }

    // The shift queries are shared: only the one on show is narrowed, and each
    // gets back the filter it had, also when the journal goes.
    void searchFollowsTheShiftAndGivesEachQueryItsFilterBack()
    {
        db::Query& second = m_app->data.Smena2;
        // A filter of the caller's own on Smena2, which the search must add to and later give back
        // unchanged.
        second.setFilter("w_id=103 or w_id=104");
        second.setFiltered(true);
        typeText(*m_window->EditSearch, "Сид");
        m_window->RadioButton2->click();
        // The caller's filter lets both shift 2 records through, and the name search keeps only
        // record 6.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Сидоров С.С."});
        QVERIFY(!m_app->data.Smena1.isFiltered());
        // Leaving shift 1 lifts its narrowing at once, so its four records are back.
        QCOMPARE(m_app->data.Smena1.rowCount(), 4);

        m_window->RadioButton1->click();
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).size(), 2);
        // Smena2 gets back exactly its earlier filter string and the two rows that filter gives.
        QCOMPARE(second.filter(), QStringLiteral("w_id=103 or w_id=104"));
        QCOMPARE(second.rowCount(), 2);

        // A reload keeps the narrowing.
        m_window->Button8->click();
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).size(), 2);

        // Destroying the window lifts its narrowing from the shared query.
        m_window.reset();
        QVERIFY(!m_app->data.Smena1.isFiltered());
        QCOMPARE(m_app->data.Smena1.rowCount(), 4);
    }

    // Row 0 of the narrowed grid is record 3, row 2 of the whole shift; row 0
    // of the whole shift is Иванов's record 1, which must stay untouched.
    void actionsTakeTheRecordSelectedInTheNarrowedGrid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("accept") << "accept";
        QTest::newRow("delete") << "delete";
        QTest::newRow("change, Enter") << "change";
        QTest::newRow("copy, Ctrl+D") << "copy";
    }
    void actionsTakeTheRecordSelectedInTheNarrowedGrid()
    {
        QFETCH(QString, action);
        showActive();
        int opened = 0;
        // Reads the id of the shift query's current record at the moment an editor would open.
        const auto seen = [&] { opened = m_window->CurrentShiftQuery().integer("id"); };
        // Only the change and copy openers are set here; the other slots stay empty.
        m_window->setRecordOpeners({{}, seen, {}, seen, {}});
        typeText(*m_window->EditSearch, "Сид");
        m_window->DBGrid2->setFocus();
        // Down then Up makes grid row 0 current by keyboard, so each action must map that grid row
        // to record 3 rather than to row 0 of the whole shift.
        QTest::keyClick(m_window->DBGrid2, Qt::Key_Down);
        QTest::keyClick(m_window->DBGrid2, Qt::Key_Up);
        QCOMPARE(m_window->DBGrid2->currentIndex().row(), 0);

        if (action == "accept") {
            m_window->Button5->click();
            // Only record 3 is accepted; record 1, at row 0 of the unfiltered shift, keeps 'no'.
            QCOMPARE(m_admin
                         .scalar("select string_agg(id::text, ',' order by id) from "
                                 "accounts_dep.smena where ok = 'ok'")
                         .toString(),
                     QStringLiteral("3"));
            QCOMPARE(m_app->data.Smena1.integer("id"), 3);
        } else if (action == "delete") {
            // One yes answer for the single confirmation Delete asks.
            m_app->messages.answers = {true};
            QTest::keyClick(m_window->DBGrid2, Qt::Key_Delete);
            QCOMPARE(m_app->messages.questions.size(), 1);
            QCOMPARE(m_admin
                         .scalar("select string_agg(id::text, ',' order by id) from "
                                 "accounts_dep.smena where smena = 1")
                         .toString(),
                     QStringLiteral("1,2,4"));
        } else if (action == "change") {
            QTest::keyClick(m_window->DBGrid2, Qt::Key_Return);
            QCOMPARE(opened, 3);
        } else {
            QTest::keyClick(m_window->DBGrid2, Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(opened, 3);
        }
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(m_window->EditSearch->text(), QStringLiteral("Сид"));
        // After every action the typed text and the narrowing are still in place.
        QVERIFY(m_app->data.Smena1.isFiltered());
    }

    void totalsFollowTheShiftTheSearchAndEveryReload()
    {
        // Money per record is cena times (kol_vo minus brak): 125 + 40 + 12.5·3 + 20 = 222.50,
        // over 8 + 4 + 6 + 2 = 20 hours.
        QCOMPARE(totals(), (QStringList{"Записей: 4", "Часов: 20", "Итого (р.): 222,50"}));
        m_window->RadioButton2->click();
        // Shift 2: 10·3 + 12.5·1 = 42.50, over 5 + 3 hours.
        QCOMPARE(totals(), (QStringList{"Записей: 2", "Часов: 8", "Итого (р.): 42,50"}));
        m_window->RadioButton1->click();
        typeText(*m_window->EditSearch, "Сид");
        // Records 3 and 4 only: 37.50 + 20 = 57.50 and 6 + 2 hours.
        QCOMPARE(totals(), (QStringList{"Записей: 2", "Часов: 8", "Итого (р.): 57,50"}));

        // Another operator adds a record meanwhile: accepting reloads the shift.
        m_admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, "
                     "data, smena, color, time, vvod, ok, prize) values "
                     "(7, 103, 1, 1, 10, 1, 0, '2024-03-04', 1, 0, 1, now(), 'no', 0)");
        // Accepting acts on the current record, so record 3 is made current first.
        QVERIFY(m_app->data.Smena1.locate("id", 3));
        m_window->Button5->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        // Record 7 belongs to the same worker (w_id 103), so the reload adds 10 and 1 hour: 67.50
        // over 9 hours in 3 records.
        QCOMPARE(totals(), (QStringList{"Записей: 3", "Часов: 9", "Итого (р.): 67,50"}));

        m_window->EditSearch->clear();
        // All five records of shift 1: 222.50 + 10 and 20 + 1 hours.
        QCOMPARE(totals(), (QStringList{"Записей: 5", "Часов: 21", "Итого (р.): 232,50"}));
        m_window->RadioButton3->click();
        // Shift 3 has no records, so each total reads zero.
        QCOMPARE(totals(), (QStringList{"Записей: 0", "Часов: 0", "Итого (р.): 0,00"}));
    }

    void buttonsNameTheirKeys()
    {
        const auto tip = [](QPushButton* button) { return button->toolTip(); };
        QCOMPARE(tip(m_window->Button1), QStringLiteral("Добавить (Insert)"));
        QCOMPARE(tip(m_window->ButtonCopy), QStringLiteral("Копировать (Ctrl+D)"));
        QCOMPARE(tip(m_window->Button2), QStringLiteral("Изменить (Enter)"));
        QCOMPARE(tip(m_window->Button3), QStringLiteral("Удалить (Delete)"));
        QCOMPARE(tip(m_window->Button8), QStringLiteral("Обновить (F5)"));
    }

    // A key does what its button does, and nothing where the role disables the button.
    void keysFollowTheRolesOfTheirButtons_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("acts");
        const QStringList keys{"Insert", "Ctrl+D", "Enter", "Delete", "F5"};
        for (const QString login : {"sys", "master", "otk1", "econom"}) {
            // Only sys and master get the editing keys; F5 acts for every login except econom.
            const bool edits = login == "sys" || login == "master";
            for (const QString& key : keys) {
                const bool acts = key == "F5" ? login != "econom" : edits;
                QTest::addRow("%s %s", qPrintable(login), qPrintable(key)) << login << key << acts;
            }
        }
    }
    void keysFollowTheRolesOfTheirButtons()
    {
        QFETCH(QString, login);
        QFETCH(QString, key);
        QFETCH(bool, acts);
        m_window->applyRole(accessFor(login, {"otk1"}));
        // Copy follows add exactly: it is enabled just where add is.
        QCOMPARE(m_window->ButtonCopy->isEnabled(), m_window->Button1->isEnabled());
        int added = 0, changed = 0, copied = 0;
        m_window->setRecordOpeners(
            {[&] { ++added; }, [&] { ++changed; }, {}, [&] { ++copied; }, {}});
        showActive();
        // A disabled grid cannot take focus, so the keys then go to Button4, still inside the
        // window.
        QWidget* focus = m_window->DBGrid2->isEnabled() ? static_cast<QWidget*>(m_window->DBGrid2)
                                                        : m_window->Button4;
        focus->setFocus();
        // Each reopening of Smena1 counts as a reload.
        QSignalSpy reloads(&m_app->data.Smena1, &db::Query::opened);

        // Enter always goes to the grid, whichever widget took focus above.
        if (key == "Insert")
            QTest::keyClick(focus, Qt::Key_Insert);
        else if (key == "Ctrl+D")
            QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
        else if (key == "Enter")
            QTest::keyClick(m_window->DBGrid2, Qt::Key_Return);
        else if (key == "Delete")
            QTest::keyClick(focus, Qt::Key_Delete);
        else
            QTest::keyClick(focus, Qt::Key_F5);

        const int expected = acts ? 1 : 0;
        QCOMPARE(added, key == "Insert" ? expected : 0);
        QCOMPARE(copied, key == "Ctrl+D" ? expected : 0);
        QCOMPARE(changed, key == "Enter" ? expected : 0);
        // "Удалить" asks first; the stand-in answers No.
        QCOMPARE(m_app->messages.questions.size(), key == "Delete" ? expected : 0);
        // A reload follows F5 and, when it acts, Delete; add, change and copy never reload.
        QCOMPARE(reloads.size() > 0, acts && (key == "F5" || key == "Delete"));
        // All six seeded records remain, so no key reached the table with an add or a delete.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), 6);
        QVERIFY(m_window->isVisible());
    }

private:
    // Keys reach only the active window, so tests that press keys wait for activation first.
    void showActive()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The three labels of the totals bar, in order: count, hours, money.
    QStringList totals() const
    {
        const JournalTotalsBar* bar = m_window->TotalsBar;
        return {bar->LabelRecordCount->text(), bar->LabelHours->text(), bar->LabelMoney->text()};
    }

    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<JournalWindow> m_window;
};

QTEST_MAIN(TestJournalEntry)
#include "tst_JournalEntry.moc"
