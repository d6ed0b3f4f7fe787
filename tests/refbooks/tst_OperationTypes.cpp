/*
 * Drives the operation-types list window and its entry dialog against a freshly reset test
 * database, checking both what the operator sees and what ends up in accounts_dep.vid_oper. init
 * builds a new TestApp connected as the system user, then the dialog, then a window that is given
 * the dialog. Shown windows are exercised through whileModal: its last lambda opens the window or
 * dialog, and the middle one runs while it is up and must close it. Messages go through
 * m_app->messages. Tests read errors and questions from there and preset answers before clicking.
 * The shared Vid_oper query is inspected through types() for its position, filter and open state.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "refbooks/OperationTypeDialog.h"
#include "refbooks/OperationTypesWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The operation types: managing them from the menu and picking one for an operation.
class TestOperationTypes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Resetting first means every test starts from the same types; the assertions below expect
        // Резка, Сварка and the гибка added here.
        m_admin.reset();
        // The lower-case name lets the duplicate tests show that "Гибка" is refused although the
        // stored text differs in case.
        m_admin.exec("insert into accounts_dep.vid_oper(id, vid) values (3, 'гибка')");
        // Moving the serial to 3 makes the next inserted type get id 4, which
        // addWritesTheTrimmedName checks for.
        m_admin.exec("select setval(pg_get_serial_sequence('accounts_dep.vid_oper', 'id'), 3)");
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        // The dialog is built before the window because the window's constructor takes it.
        m_dialog = std::make_unique<OperationTypeDialog>(m_app->context);
        m_window = std::make_unique<OperationTypesWindow>(m_app->context, *m_dialog);
    }
    void cleanup()
    {
        // The window goes first because it was handed the dialog, and both use the app's context.
        m_window.reset();
        m_dialog.reset();
        m_app.reset();
    }

    void managementListsEveryTypeAndClosesWithTheWindow()
    {
        QStringList names;
        // searchShown starts true and the others false, so the checks only pass if the lambda
        // really ran and read the opposite values.
        bool addShown = false, deleteShown = false, searchShown = true;
        QString changeCaption;
        whileModal(
            *m_window,
            [&] {
                names = columnTexts(*m_window->DBGrid1, 0);
                addShown = m_window->Button1->isVisible();
                deleteShown = m_window->Button3->isVisible();
                searchShown = m_window->Edit1->isVisible();
                changeCaption = m_window->Button2->text();
                // Closing the window here is what lets whileModal return.
                m_window->Button4->click();
            },
            [&] { m_window->openManagement(); });
        QCOMPARE(names, (QStringList{"Резка", "Сварка", "гибка"}));
        QCOMPARE(m_window->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Операции"));
        QVERIFY(addShown);
        QVERIFY(deleteShown);
        QVERIFY(!searchShown);
        QCOMPARE(changeCaption, QStringLiteral("Изменить"));
        QCOMPARE(m_window->Mode, ListMode::Management);
        // Once the window closes, the shared query must be closed too.
        QVERIFY(!types().isOpen());
    }

    void addWritesTheTrimmedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Blanks are trimmed, while the quote and backslash must reach the table unchanged rather
        // than break or alter the SQL text.
        QTest::newRow("surrounding blanks") << "  Покраска  "
                                            << "Покраска";
        QTest::newRow("quote") << "Гибка 'У'"
                               << "Гибка 'У'";
        QTest::newRow("backslash") << "Резка\\"
                                   << "Резка\\";
    }
    void addWritesTheTrimmedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // In management mode the buttons are clicked directly, with no modal loop around the
        // window itself.
        m_window->prepareManagement();
        QString caption;
        EntryMode mode = EntryMode::New;
        bool closed = false;
        whileModal(
            *m_dialog,
            [&] {
                caption = m_dialog->windowTitle();
                mode = m_dialog->Mode;
                // A new entry must open with an empty field.
                QCOMPARE(m_dialog->Edit1->text(), QString());
                m_dialog->Edit1->setText(typed);
                m_dialog->Button1->click();
                // Only a successful save hides the dialog.
                closed = !m_dialog->isVisible();
            },
            [&] { m_window->Button1->click(); });
        QCOMPARE(caption, QStringLiteral("Заведение нового вида операций"));
        QCOMPARE(mode, EntryMode::New);
        QVERIFY(closed);
        QVERIFY(m_app->messages.errors.isEmpty());
        // The stored text is checked with an exact SQL literal, and id 4 follows from the serial
        // set in init.
        QCOMPARE(m_admin.count(QStringLiteral("select count(*) from accounts_dep.vid_oper "
                                              "where vid = %1 and id = 4")
                                   .arg(quoted(stored))),
                 1);
        QVERIFY(types().locate("vid", stored)); // the list was read again
    }

    void addRefusesAnExistingName_data()
    {
        QTest::addColumn<QString>("typed");
        // Each row matches an existing type once case and surrounding blanks are ignored. For
        // example, "  Резка " trims to "Резка", and "Гибка" equals the stored "гибка" ignoring
        // case.
        QTest::newRow("other letter case") << "резка";
        QTest::newRow("all capitals") << "СВАРКА";
        QTest::newRow("stored in small letters") << "Гибка";
        QTest::newRow("surrounding blanks") << "  Резка ";
    }
    void addRefusesAnExistingName()
    {
        QFETCH(QString, typed);
        m_window->prepareManagement();
        bool stayedOpen = false;
        whileModal(
            *m_dialog,
            [&] {
                m_dialog->Edit1->setText(typed);
                m_dialog->Button1->click();
                // A refused name keeps the dialog open so the operator can correct it.
                stayedOpen = m_dialog->isVisible();
            },
            [&] { m_window->Button1->click(); });
        QVERIFY(stayedOpen);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("Такая операция уже заведена!"));
        // The table still holds exactly the three types from init.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), 3);
    }

    void emptyNameIsRefused()
    {
        m_window->prepareManagement();
        bool stayedOpen = false;
        whileModal(
            *m_dialog,
            [&] {
                // Blanks alone count as an empty field.
                m_dialog->Edit1->setText("   ");
                m_dialog->Button1->click();
                stayedOpen = m_dialog->isVisible();
            },
            [&] { m_window->Button1->click(); });
        QVERIFY(stayedOpen);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("Все поля должны быть заполнены!"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), 3);
    }

    void changeChecksOtherTypesOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // empty: written
        QTest::addColumn<QString>("stored");
        // The duplicate check skips the row being edited, so Сварка may keep its own name in any
        // case. " Сварка ручная " is stored trimmed, while "резка" clashes with type 1 and leaves
        // "Сварка" in place.
        QTest::newRow("unchanged name") << "Сварка"
                                        << ""
                                        << "Сварка";
        QTest::newRow("own name in capitals") << "СВАРКА"
                                              << ""
                                              << "СВАРКА";
        QTest::newRow("new name") << " Сварка ручная "
                                  << ""
                                  << "Сварка ручная";
        QTest::newRow("another type's name") << "резка"
                                             << "Такая операция уже заведена!"
                                             << "Сварка";
    }
    void changeChecksOtherTypesOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        m_window->prepareManagement();
        // Button2 edits the current row, so type 2 is made current first.
        QVERIFY(types().locate("id", 2));
        QString caption, shown;
        EntryMode mode = EntryMode::New;
        whileModal(
            *m_dialog,
            [&] {
                caption = m_dialog->windowTitle();
                shown = m_dialog->Edit1->text();
                mode = m_dialog->Mode;
                m_dialog->Edit1->setText(typed);
                m_dialog->Button1->click();
            },
            [&] { m_window->Button2->click(); });
        QCOMPARE(caption, QStringLiteral("Изменение данных вида операции"));
        QCOMPARE(shown, QStringLiteral("Сварка"));
        QCOMPARE(mode, EntryMode::Change);
        // value(0) gives a default entry instead of reading past the end if no error was recorded.
        if (error.isEmpty())
            QVERIFY(m_app->messages.errors.isEmpty());
        else
            QCOMPARE(m_app->messages.errors.value(0).text, error);
        QCOMPARE(m_admin.scalar("select vid from accounts_dep.vid_oper where id = 2").toString(),
                 stored);
        // A change never adds or removes rows, whatever the outcome.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), 3);
    }

    void renameOfATypeDeletedMeanwhileSaysSo()
    {
        m_window->prepareManagement();
        QVERIFY(types().locate("id", 3));
        whileModal(
            *m_dialog,
            [&] {
                // The row vanishes while the dialog is open, as if another operator removed it, so
                // the save has nothing to update.
                m_admin.exec("delete from accounts_dep.vid_oper where id = 3");
                m_dialog->Edit1->setText("Гибка");
                m_dialog->Button1->click();
            },
            [&] { m_window->Button2->click(); });
        // The dialog closes with a specific error, and the list is read again, leaving 2 rows.
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(
            m_app->messages.errors[0].text,
            QStringLiteral("Вид операции уже удален другим оператором. Изменения не сохранены."));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), 2);
        QCOMPARE(types().rowCount(), 2);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        // With "No" all 3 rows stay and type 3 is still there (3 - 2 = 1). With "Yes" 2 stay and
        // type 3 is gone (2 - 2 = 0).
        QTest::newRow("No") << false << 3;
        QTest::newRow("Yes") << true << 2;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, answer);
        QFETCH(int, left);
        m_window->prepareManagement();
        QVERIFY(types().locate("id", 3));
        // The question takes its answer from this list instead of waiting for the operator.
        m_app->messages.answers = {answer};
        m_window->Button3->click();
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_app->messages.questions[0].title, QStringLiteral("Удаление"));
        QCOMPARE(m_app->messages.questions[0].text, QStringLiteral("Удалить вид операции?"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), left);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper where id = 3"),
                 left - 2);
        QCOMPARE(types().rowCount(), left); // read again
    }

    void deleteOfATypeInUseIsRefusedWithoutAQuestion()
    {
        // Two journal rows with o_id 1 put type 1 in use, and the message below counts them as 2
        // journal entries.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, data, smena) values "
                     "(101, 1, 1, '2024-03-04', 1), (102, 1, 1, '2024-03-04', 1)");
        m_window->prepareManagement();
        QVERIFY(types().locate("id", 1));
        m_app->messages.answers = {true};
        m_window->Button3->click();
        // The refusal comes before any question, so the preset answer is never used.
        QVERIFY(m_app->messages.questions.isEmpty());
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Удаление"));
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Вид операции «Резка» используется в 1 операции и 2 записях "
                                "журнала.\nУдалить его нельзя."));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper"), 3);
        QCOMPARE(types().rowCount(), 3);
        // The cursor stays on the type that could not be deleted.
        QCOMPARE(types().integer("id"), 1);
    }

    void deleteRefusedByTheServerKeepsTheList()
    {
        m_window->prepareManagement();
        QVERIFY(types().locate("id", 3));
        // Another operator gives the type an operation while the question is open.
        m_app->messages.onAsk = [this] {
            m_admin.exec("insert into accounts_dep.oper(vid, naimen, i_id) values (3, 0, 1)");
        };
        // The client check passes because the referencing operation appears only after it, so the
        // delete reaches the server and fails on the foreign key.
        m_app->messages.answers = {true};
        m_window->Button3->click();
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_app->messages.errors.size(), 1);
        // The server's own error text is shown, and it names the violated constraint.
        QVERIFY(m_app->messages.errors[0].text.contains("oper_vid_fkey"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.vid_oper where id = 3"), 1);
        QCOMPARE(types().rowCount(), 3);
        // After the failed delete the list keeps its 3 rows and the cursor on type 3.
        QCOMPARE(types().integer("id"), 3);
    }

    void doubleClickInManagementOpensTheChangeDialog()
    {
        bool dialogShown = false;
        QString shown;
        whileModal(
            *m_window,
            [&] {
                // rowNumber counts from 1 and grid rows from 0, hence the -1 below.
                QVERIFY(types().locate("id", 1));
                // The change dialog opens modally inside the window's own modal loop, so its loop
                // is nested here.
                whileModal(
                    *m_dialog,
                    [&] {
                        dialogShown = true;
                        shown = m_dialog->Edit1->text();
                    },
                    [&] { doubleClickRow(*m_window->DBGrid1, types().rowNumber() - 1); });
            },
            [&] { m_window->openManagement(); });
        QVERIFY(dialogShown);
        QCOMPARE(shown, QStringLiteral("Резка"));
        QCOMPARE(m_dialog->Mode, EntryMode::Change);
    }

    void pickModeSearchesAndHandsBackTheType()
    {
        // Each flag starts opposite to the expected value, so the checks prove the lambda read
        // them.
        bool addShown = true, deleteShown = true, searchShown = false, pickDefault = false;
        QString pickCaption;
        QStringList found;
        const auto pick = whileModal(
            *m_window,
            [&] {
                addShown = m_window->Button1->isVisible();
                deleteShown = m_window->Button3->isVisible();
                searchShown = m_window->Edit1->isVisible();
                pickDefault = m_window->Button2->isDefault();
                pickCaption = m_window->Button2->text();
                // Typing "С" filters by the start of the name, leaving only Сварка.
                typeText(*m_window->Edit1, "С");
                found = columnTexts(*m_window->DBGrid1, 0);
                // Every key-down is taken from the field; typing still edits.
                QTest::keyClick(m_window->Edit1, Qt::Key_Home);
                // Home is swallowed by the field, so the cursor stays after "С" and "в" is
                // appended, giving "Св".
                typeText(*m_window->Edit1, "в");
                QCOMPARE(m_window->Edit1->text(), QStringLiteral("Св"));
                // Up is also taken by the field and leaves the text alone.
                QTest::keyClick(m_window->Edit1, Qt::Key_Up);
                // A double-click in pick mode takes that row and closes the window.
                doubleClickRow(*m_window->DBGrid1, 0);
            },
            [&] { return m_window->pickType(); });
        QVERIFY(!addShown);
        QVERIFY(!deleteShown);
        QVERIFY(searchShown);
        QVERIFY(pickDefault);
        QCOMPARE(pickCaption, QStringLiteral("Выбрать"));
        QCOMPARE(found, QStringList{"Сварка"});
        QVERIFY(pick.has_value());
        QCOMPARE(pick->name, QStringLiteral("Сварка"));
        QCOMPARE(pick->id, 2);
        // After a pick the window undoes its pick setup: search hidden, no default button, query
        // closed and unfiltered.
        QVERIFY(m_window->Edit1->isHidden());
        QVERIFY(!m_window->Button2->isDefault());
        QVERIFY(!types().isOpen());
        QVERIFY(!types().isFiltered());
    }

    void pickFromAnEmptyListHandsBackNothingFilledIn()
    {
        const auto pick = whileModal(
            *m_window,
            [&] {
                // A lone quote matches no name. It must not raise an SQL error.
                m_window->Edit1->setText("'");
                m_window->Button2->click();
            },
            [&] { return m_window->pickType(); });
        // Even from an empty list the pick returns a value, with an empty name and id 0, not
        // nullopt.
        QVERIFY(pick.has_value());
        QCOMPARE(pick->name, QString());
        QCOMPARE(pick->id, 0);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void managementAfterAPickSearchShowsEveryType()
    {
        // This pick leaves "Св" in the search field. Management must still list every type and
        // make Add the default.
        whileModal(
            *m_window, [&] { m_window->Edit1->setText("Св"); },
            [&] { return m_window->pickType(); });
        QStringList names;
        bool addDefault = false;
        whileModal(
            *m_window,
            [&] {
                names = columnTexts(*m_window->DBGrid1, 0);
                addDefault = m_window->Button1->isDefault();
            },
            [&] { m_window->openManagement(); });
        QCOMPARE(names, (QStringList{"Резка", "Сварка", "гибка"}));
        QVERIFY(addDefault);
    }

private:
    // The window and the tests share this query, so its state is what the window leaves behind.
    db::Query& types() { return m_app->data.Vid_oper; }
    // Builds an SQL string literal by doubling quotes: Гибка 'У' becomes 'Гибка ''У'''.
    static QString quoted(QString text) { return "'" + text.replace("'", "''") + "'"; }

    // The database is seeded and inspected through this, apart from the app under test.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<OperationTypeDialog> m_dialog;
    std::unique_ptr<OperationTypesWindow> m_window;
};

// Runs every private slot as a test, with init and cleanup around each.
QTEST_MAIN(TestOperationTypes)
#include "tst_OperationTypes.moc"
