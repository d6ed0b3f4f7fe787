/*
 * Exercises the norms window opened from the operations window, with each test starting from a
 * freshly seeded database and a new app connected as sys. Tests drive the NormGrid through its
 * model, cell editor, keys, mouse clicks and the window's two buttons. They then check the stored
 * rows through m_admin's own queries, and the messages the app recorded. whileModal is given the
 * window, the steps to run while it is up and the call that opens it.
 */
#include "OperationsFixture.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "refbooks/NormGrid.h"
#include "refbooks/NormTableModel.h"
#include "refbooks/RefbookWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>
#include <thread>

// The norms of an operation, edited in place from the operations window.
class TestNorms : public QObject {
    Q_OBJECT
private slots:
    // The Russian locale gives the decimal comma that the expected cell texts such as "15,333" and
    // "4,25" rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // The database is reset and seeded before the app connects, so the app reads the fixture rows;
    // the windows take the app's context, so they are built after it.
    void init()
    {
        m_admin.reset();
        addOperationsFixture(m_admin);
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_windows = std::make_unique<RefbookWindows>(m_app->context);
        m_windows->operations.prepareManagement();
    }
    // Windows go before the app whose context they were built on.
    void cleanup()
    {
        m_windows.reset();
        m_app.reset();
    }

    // prepareFor loads the norms of the given operation id into the grid; rows come sorted by
    // norm, 20 before 40.
    void showsTheOperationsRowsByNorm()
    {
        norms().prepareFor(3);
        QCOMPARE(norms().objectName(), QStringLiteral("TForm22"));
        QCOMPARE(norms().windowTitle(), QStringLiteral("Норматив"));
        QStringList titles;
        for (int c = 0; c < 3; ++c)
            titles << grid().model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Норматив", "Цена", "Премия, %"}));
        QCOMPARE(columnTexts(grid(), 0), (QStringList{"20", "40"}));
        // At least two and at most three decimals, with the decimal comma.
        QCOMPARE(columnTexts(grid(), 1), (QStringList{"15,333", "9,877"}));
        QCOMPARE(columnTexts(grid(), 2), (QStringList{"0", "5"}));
        // Operation 1's price of 12.5 is padded to two decimals, while 15.3333 was cut to three.
        norms().prepareFor(1);
        QCOMPARE(columnTexts(grid(), 1), QStringList{"12,50"});
        // The stored value keeps its precision.
        QCOMPARE(grid().model()->index(0, 1).data(Qt::EditRole).toString(), QStringLiteral("12,5"));
    }

    // With CheckBox1 checked, a double click on the located operation's row in the operations grid
    // opens its norms; the grid row is taken as one less than the query's row number.
    void doubleClickWithPricesOpensTheCurrentOperationsNorms()
    {
        m_windows->operations.CheckBox1->setChecked(true);
        QVERIFY(operations().locate("id", 3));
        QStringList shown;
        whileModal(
            norms(), [&] { shown = columnTexts(grid(), 0); },
            [&] { doubleClickRow(*m_windows->operations.DBGrid1, operations().rowNumber() - 1); });
        QCOMPARE(shown, (QStringList{"20", "40"}));
    }

    // Changing norm 20 to 50 writes the row with its price untouched (15.3333); the re-sort then
    // puts 50 after 40.
    void changedNormIsWrittenAndMovesToItsPlace()
    {
        norms().prepareFor(3);
        editCell(0, NormTableModel::NormaColumn, "50", Qt::Key_Tab);
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 3 and "
                               "norma = 50 and price = 15.3333"),
                 1);
        QCOMPARE(columnTexts(grid(), 0), (QStringList{"40", "50"}));
        QCOMPARE(grid().currentIndex().row(), 1); // the cursor went with the row
        QVERIFY(!grid().cellEditor());
    }

    // Typing back the value already read (7) must send no update, so the later change to 9 made by
    // the other connection survives.
    void unchangedCellWritesNothing()
    {
        m_admin.exec("update accounts_dep.norm set prize = 7 where o_id = 3 and norma = 20");
        norms().prepareFor(3); // read, then someone else changes the row again
        m_admin.exec("update accounts_dep.norm set prize = 9 where o_id = 3 and norma = 20");
        editCell(0, NormTableModel::PrizeColumn, "7", Qt::Key_Return);
        QCOMPARE(m_admin.count("select prize from accounts_dep.norm where o_id = 3 and norma = 20"),
                 9);
    }

    // The row is deleted behind the window's back, so the edit of its prize fails with exactly one
    // message; the database keeps only norm 40, and the grid drops row 20 too.
    void changeOfANormDeletedMeanwhileSaysSoAndDropsTheRow()
    {
        norms().prepareFor(3);
        m_admin.exec("delete from accounts_dep.norm where o_id = 3 and norma = 20");
        editCell(0, NormTableModel::PrizeColumn, "7", Qt::Key_Return);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(
            m_app->messages.errors[0].text,
            QStringLiteral("Строка норм уже удалена другим оператором. Изменения не сохранены."));
        QCOMPARE(normRows(3), QStringLiteral("40/9.87654/5"));
        QCOMPARE(columnTexts(grid(), 0), QStringList{"40"});
        QVERIFY(!grid().cellEditor());
    }

    // Operation 1 has the single norm 10. Down from it appends a new row marked "*" in the
    // vertical header; norm 5 entered there is written with prize 0 and a null price, then sorts
    // before 10 with the cursor following to row 0. Button1 then closes the window, and the
    // operations list is read again.
    void rowBelowTheLastIsNewAndCountsAfterSaving()
    {
        QVERIFY(operations().locate("id", 1));
        const int listRow = operations().rowNumber();
        bool newRowMarked = false;
        QStringList normsShown;
        int current = -1;
        whileModal(
            norms(),
            [&] {
                grid().setCurrentIndex(grid().model()->index(0, 0));
                QTest::keyClick(&grid(), Qt::Key_Down);
                QCOMPARE(grid().model()->rowCount(), 2);
                QCOMPARE(grid().currentIndex().row(), 1);
                newRowMarked = grid().model()->headerData(1, Qt::Vertical).toString() == "*";
                editCell(1, NormTableModel::NormaColumn, "5", Qt::Key_Tab);
                normsShown = columnTexts(grid(), 0);
                current = grid().currentIndex().row();
                norms().Button1->click();
            },
            [&] { norms().showFor(1); });
        QVERIFY(newRowMarked);
        QCOMPARE(normsShown, (QStringList{"5", "10"}));
        QCOMPARE(current, 0);
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 1 and "
                               "norma = 5 and prize = 0 and price is null"),
                 1);
        QVERIFY(!norms().isVisible());
        // The list was read again and stays on the operation's row.
        QCOMPARE(operations().rowNumber(), listRow);
        QCOMPARE(operations().integer("id"), 1);
        // The operation's norma field now reads 2, one for each norm stored.
        QCOMPARE(operations().integer("norma"), 2);
    }

    // Down from row 1 after editing its price writes 8 at once, then appends an empty new row 2
    // with the cursor in the same column.
    void downFromAnEditedLastRowWritesItAndStartsANewRow()
    {
        norms().prepareFor(3);
        editCell(1, NormTableModel::PriceColumn, "8", Qt::Key_Down);
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 3 and "
                               "norma = 40 and price = 8"),
                 1);
        QCOMPARE(columnTexts(grid(), 1), (QStringList{"15,333", "8,00", ""}));
        QCOMPARE(grid().currentIndex(), grid().model()->index(2, 1));
        QVERIFY(grid().model()->headerData(2, Qt::Vertical).toString() == "*");
    }

    // A new row left by Up with nothing typed is removed from the grid and never written, so the
    // database still holds two rows.
    void newRowLeftUntouchedIsDropped()
    {
        norms().prepareFor(3);
        grid().setCurrentIndex(grid().model()->index(1, 1));
        QTest::keyClick(&grid(), Qt::Key_Down);
        QCOMPARE(grid().model()->rowCount(), 3);
        QTest::keyClick(&grid(), Qt::Key_Up);
        QCOMPARE(grid().model()->rowCount(), 2);
        QCOMPARE(grid().currentIndex(), grid().model()->index(1, 1));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 3"), 2);
    }

    // Clicking a cell on another row commits the open editor's 77 before moving, and leaves no
    // editor open.
    void clickOnAnotherRowWritesTheEditedCell()
    {
        norms().prepareFor(3);
        norms().show();
        QVERIFY(typeInto(0, NormTableModel::PrizeColumn, "77"));
        const QRect target =
            grid().visualRect(grid().model()->index(1, NormTableModel::NormaColumn));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, target.center());
        QCOMPARE(m_admin.count("select prize from accounts_dep.norm where o_id = 3 and norma = 20"),
                 77);
        QVERIFY(!grid().cellEditor());
        QVERIFY(m_app->messages.errors.isEmpty());
        norms().hide();
    }

    // The cell is written, then the rows cannot be re-read: the error reaches
    // the error display once, the grid keeps its rows and the window closes cleanly.
    void failedReloadAfterACellCommitIsShownOnce()
    {
        norms().prepareFor(3);
        norms().show();
        QVERIFY(typeInto(0, NormTableModel::PrizeColumn, "77"));
        // The built-in account reads through its group.
        m_admin.exec("revoke select on accounts_dep.norm from piecework_admin");
        // With sys left only id and o_id, the write of prize still goes through (checked below)
        // while the full re-read is refused.
        m_admin.exec("grant select (id, o_id) on accounts_dep.norm to sys");
        // The guard restores the grants when the test leaves, also when a failed check returns
        // early.
        const auto restore = qScopeGuard([this] {
            m_admin.exec("revoke select (id, o_id) on accounts_dep.norm from sys");
            m_admin.exec("grant select on accounts_dep.norm to piecework_admin");
        });
        const QRect target =
            grid().visualRect(grid().model()->index(1, NormTableModel::NormaColumn));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, target.center());

        QCOMPARE(m_admin.count("select prize from accounts_dep.norm where o_id = 3 and norma = 20"),
                 77);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QVERIFY2(m_app->messages.errors[0].text.contains("permission denied"),
                 qPrintable(m_app->messages.errors[0].text));
        // The grid keeps the two rows it had before the failed re-read.
        QCOMPARE(grid().model()->rowCount(), 2);
        QVERIFY(!grid().cellEditor());
        norms().hide();
        QVERIFY(!norms().isVisible());
    }

    // An untouched new row does not survive loading another operation: operation 1 shows only its
    // norm 10, with no "*" row.
    void untouchedNewRowIsNotCarriedToTheNextOperation()
    {
        norms().prepareFor(3);
        grid().setCurrentIndex(grid().model()->index(1, 1));
        QTest::keyClick(&grid(), Qt::Key_Down);
        QCOMPARE(grid().model()->rowCount(), 3);
        norms().prepareFor(1);
        QCOMPARE(columnTexts(grid(), 0), QStringList{"10"});
        QCOMPARE(grid().model()->headerData(0, Qt::Vertical).toString() == "*", false);
    }

    // Operation 4 has no norms, so its grid opens with one new row; entering only a price writes a
    // row whose norma is 1.
    void emptyListStartsWithANewRow()
    {
        norms().prepareFor(4); // an operation without norms
        QCOMPARE(grid().model()->rowCount(), 1);
        editCell(0, NormTableModel::PriceColumn, "4,25", Qt::Key_Return);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 4 and "
                               "price = 4.25 and norma = 1"),
                 1);
        QCOMPARE(columnTexts(grid(), 1), QStringList{"4,25"});
    }

    // Button2 deletes the current row without asking a question; once one row is left, a second
    // click changes nothing and reports nothing.
    void deleteNeverRemovesTheLastRow()
    {
        norms().prepareFor(3);
        grid().setCurrentIndex(grid().model()->index(0, 0));
        norms().Button2->click();
        QCOMPARE(columnTexts(grid(), 0), QStringList{"40"});
        norms().Button2->click();
        QCOMPARE(columnTexts(grid(), 0), QStringList{"40"});
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 3"), 1);
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_app->messages.questions.isEmpty());
    }

    // The grid still shows two rows while the database holds one; deleting row 20 is refused
    // silently, because it is the last stored row.
    void deleteKeepsTheLastRowAnotherOperatorLeft()
    {
        norms().prepareFor(3); // two rows read
        m_admin.exec("delete from accounts_dep.norm where o_id = 3 and norma = 40");
        grid().setCurrentIndex(grid().model()->index(0, 0));
        norms().Button2->click();
        QCOMPARE(normRows(3), QStringLiteral("20/15.3333/0"));
        QCOMPARE(columnTexts(grid(), 0), QStringList{"20"});
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_app->messages.questions.isEmpty());
    }

    // Two operators each delete one of the last two rows at once: the second
    // waits for the first and then finds only one row left.
    void deletionsOfTheLastTwoRowsTakeTurns()
    {
        // The id is read before any deletion, while norm 20 still exists.
        const int norm20 = rowId(3, 20);
        std::atomic<bool> secondStarted{false};
        std::atomic<int> failures{0};
        std::thread second;
        {
            // The transaction keeps the window's deletion of norm 40 uncommitted until
            // unit.commit().
            db::Transaction unit(m_app->data.ADO_DB);
            norms().prepareFor(3);
            grid().setCurrentIndex(grid().model()->index(1, 0)); // norm 40
            norms().Button2->click();
            // The second operator uses its own connection and model, so its reload still sees both
            // rows while the first deletion is uncommitted.
            second = std::thread([&] {
                try {
                    db::Connection other;
                    testdb::openAs(other, testdb::sysParams());
                    db::Query norm(other, "select id, o_id, norma, price, prize from "
                                          "accounts_dep.norm where o_id = :o_id order by norma");
                    norm.setParam("o_id", 3);
                    NormTableModel rows(norm);
                    rows.reload();
                    secondStarted = true;
                    rows.removeWritten(rows.rowOfId(norm20), 3);
                } catch (...) {
                    ++failures;
                }
            });
            // The main thread waits until the second thread has read its rows, then sleeps 300 ms
            // so that the thread can reach removeWritten before the commit.
            while (!secondStarted.load())
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            unit.commit();
        }
        // After the commit the second removal must find only norm 20 left and keep it, without
        // throwing and without any message.
        second.join();
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(failures.load(), 0);
        QCOMPARE(normRows(3), QStringLiteral("20/15.3333/0"));
    }

    // Each data row is a value that one column refuses; label is the column title the message must
    // name, field the database column it must not name.
    void valueThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label"); // the message names the column as the grid does
        QTest::addColumn<QString>("field");
        QTest::newRow("fraction as norm") << int(NormTableModel::NormaColumn) << "1,5"
                                          << "Норматив"
                                          << "norma";
        QTest::newRow("letters as price") << int(NormTableModel::PriceColumn) << "12р"
                                          << "Цена"
                                          << "price";
        QTest::newRow("letters as bonus") << int(NormTableModel::PrizeColumn) << "пять"
                                          << "Премия, %"
                                          << "prize";
        QTest::newRow("negative price") << int(NormTableModel::PriceColumn) << "-5"
                                        << "Цена"
                                        << "price";
        QTest::newRow("negative bonus") << int(NormTableModel::PrizeColumn) << "-10"
                                        << "Премия, %"
                                        << "prize";
        QTest::newRow("negative norm") << int(NormTableModel::NormaColumn) << "-1"
                                       << "Норматив"
                                       << "norma";
        // 1e+20 parses as a number but is refused as a price all the same.
        QTest::newRow("absurd price") << int(NormTableModel::PriceColumn) << "1e+20"
                                      << "Цена"
                                      << "price";
    }
    // The whole check runs while the window is modal: a refused value keeps its editor through
    // Down and Button1, each try adds one message, and a valid 3 then goes through.
    void valueThatIsNoNumberIsRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, field);
        const QString before = normRows(3);
        whileModal(
            norms(),
            [&] {
                editCell(0, column, typed, Qt::Key_Tab);
                QCOMPARE(m_app->messages.errors.size(), 1);
                QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
                QVERIFY2(m_app->messages.errors[0].text.contains(label),
                         qPrintable(m_app->messages.errors[0].text));
                QVERIFY(!m_app->messages.errors[0].text.contains(field)); // no internal names
                // The cell stays in edit with what was typed, also when another row is chosen.
                auto* editor = qobject_cast<QLineEdit*>(grid().cellEditor());
                QVERIFY(editor);
                QCOMPARE(editor->text(), typed);
                // Down does not leave the refused cell: the cursor and the same editor stay, and
                // the message count goes from one to two.
                QTest::keyClick(editor, Qt::Key_Down);
                QCOMPARE(grid().currentIndex(), grid().model()->index(0, column));
                QCOMPARE(grid().cellEditor(), editor);
                QCOMPARE(m_app->messages.errors.size(), 2); // one key, one message
                // "Сохранить" does not leave over it either.
                QCoreApplication::processEvents();
                norms().Button1->click();
                QVERIFY(norms().isVisible());
                QCOMPARE(m_app->messages.errors.size(), 3);
                // Put right, it is written.
                editor->setText("3");
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
                QVERIFY(!grid().cellEditor());
            },
            [&] { norms().showFor(3); });
        // Still three messages: the valid value added none, and closing the window added none
        // either.
        QCOMPARE(m_app->messages.errors.size(), 3);
        QVERIFY(normRows(3) != before);
        // The edited column of operation 3's first row now holds 3.
        QCOMPARE(m_admin.count(QStringLiteral("select count(*) from accounts_dep.norm "
                                              "where o_id = 3 and %1 = 3")
                                   .arg(field)),
                 1);
    }

    // Button1 commits the cell still open in its editor, so the operations row then shows price
    // 7.5.
    void saveWritesTheCellBeingEdited()
    {
        QVERIFY(operations().locate("id", 3));
        whileModal(
            norms(),
            [&] {
                QVERIFY(typeInto(0, NormTableModel::PriceColumn, "7,5"));
                norms().Button1->click();
            },
            [&] { norms().showFor(3); });
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(operations().integer("id"), 3);
        QCOMPARE(operations().number("cena"), 7.5);
    }

    // Closing the window by its close box drops the typed price: nothing is stored with price 1,
    // and the operation's cena keeps its fixture value.
    void closeBoxWritesNothingFurther()
    {
        QVERIFY(operations().locate("id", 3));
        whileModal(
            norms(),
            [&] {
                QVERIFY(typeInto(0, NormTableModel::PriceColumn, "1"));
                norms().close();
            },
            [&] { norms().showFor(3); });
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where price = 1"), 0);
        QCOMPARE(operations().number("cena"), 9.8765);
    }

private:
    NormsWindow& norms() { return m_windows->norms; }
    NormGrid& grid() { return *m_windows->norms.DBGrid1; }
    db::Query& operations() { return m_app->data.Oper; }

    // Opens a cell's editor and types into it; null when no editor opened.
    QLineEdit* typeInto(int row, int column, const QString& text)
    {
        // If the cell gives no line edit as its editor, nothing is typed and null comes back,
        // which editCell's QVERIFY then catches.
        const QModelIndex index = grid().model()->index(row, column);
        grid().setCurrentIndex(index);
        grid().edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid().cellEditor());
        if (editor)
            editor->setText(text);
        return editor;
    }

    // Types into a cell and leaves it with the given key.
    void editCell(int row, int column, const QString& text, Qt::Key leaveKey)
    {
        QLineEdit* editor = typeInto(row, column, text);
        QVERIFY(editor);
        QTest::keyClick(editor, leaveKey);
        QCoreApplication::processEvents(); // Enter leaves the cell once the editor has seen it
    }
    // Returns the id of the given operation's norm row, read through m_admin.count as a single
    // integer.
    int rowId(int operation, int norma)
    {
        return m_admin.count(QStringLiteral("select id from accounts_dep.norm where o_id = %1 and "
                                            "norma = %2")
                                 .arg(operation)
                                 .arg(norma));
    }
    // Gives the operation's rows as "norma/price/prize" joined by spaces in id order, for example
    // "40/9.87654/5"; with no rows the aggregate is null, which turns into an empty string.
    QString normRows(int operation)
    {
        return m_admin
            .scalar(QStringLiteral("select string_agg(concat_ws('/', norma, price, prize), ' ' "
                                   "order by id) from accounts_dep.norm where o_id = %1")
                        .arg(operation))
            .toString();
    }

    // m_admin lives for the whole run and is reset in init(), while the app and the windows are
    // made anew for each test.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<RefbookWindows> m_windows;
};

QTEST_MAIN(TestNorms)
#include "tst_Norms.moc"
