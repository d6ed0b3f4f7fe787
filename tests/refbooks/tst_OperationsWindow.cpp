/*
 * Tests the operations list window held by RefbookWindows: its columns, search filtering, picks
 * for a record editor, deletions, double-click routing and spreadsheet export. init resets the
 * database, loads the operations fixture, connects a TestApp as the system user and points the
 * context at a FakeSpreadsheet that records calls and cells. It then builds RefbookWindows and
 * gives the operations window an EditorStub as its filter context. Tests set the stub's chosen and
 * product before opening, so the list is limited to the editor's line product. Errors, questions,
 * preset answers and the shared Oper query are all read through TestApp.
 */
#include "FakeSpreadsheet.h"
#include "OperationsFixture.h"
#include "TestApp.h"
#include "WindowDriving.h"
#include "refbooks/OperationFilterContext.h"
#include "refbooks/RefbookWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

namespace {

// Stands in for the record editor's requisition fields.
struct EditorStub : OperationFilterContext {
    // chosen answers hasRequisitionOrLine, and product is handed back as the line's product id.
    bool chosen = false;
    QString product;
    bool hasRequisitionOrLine() const override { return chosen; }
    QString lineProductId() const override { return product; }
};

} // namespace

// The operations window: its list, search, pick, deletion, double-click and export.
class TestOperationsWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        addOperationsFixture(m_admin);
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        // The context keeps the address of m_sheet, so the assignment below only clears what the
        // previous test recorded.
        m_app->context.spreadsheet = &m_sheet;
        m_sheet = FakeSpreadsheet();
        m_windows = std::make_unique<RefbookWindows>(m_app->context);
        // Likewise, assigning a fresh EditorStub resets the fields while the window keeps the same
        // pointer.
        window().setFilterContext(&m_editor);
        m_editor = EditorStub();
    }
    void cleanup()
    {
        // The windows were built from the app's context, so they go first.
        m_windows.reset();
        m_app.reset();
    }

    void listShowsOperationsWithNorms()
    {
        window().prepareManagement();
        const QTableView& grid = *window().DBGrid1;
        QStringList titles;
        // Lists the grid's header titles in column order.
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            titles << grid.model()->headerData(c, Qt::Horizontal).toString();
        // id, i_id and oper_vid are hidden: the grid does not have them at all.
        QCOMPARE(titles, (QStringList{"Марка", "Опреция", "Цена (min)", "Вид", "Нормы (шт.)"}));
        // The mark keeps its trailing blanks as stored, and rows run by mark, then operation.
        QCOMPARE(columnTexts(grid, 0), (QStringList{"ЗК-7  ", "КП-120", "КП-120", "ПС-40"}));
        QCOMPARE(columnTexts(grid, 1), (QStringList{"Резка", "Резка", "Сварка", "Сварка"}));
        // Prices are shown with a comma as the decimal separator and no padded zeros.
        QCOMPARE(columnTexts(grid, 2), (QStringList{"3", "12,5", "9,8765", "20"}));
        QCOMPARE(columnTexts(grid, 3),
                 (QStringList{"Заготовки", "Готовая продукция", "Готовая продукция", "Заготовки"}));
        // КП-120 Сварка (operation 3) has two norms, the others one each.
        QCOMPARE(columnTexts(grid, 4), (QStringList{"1", "1", "2", "1"}));
        // The price check box starts unchecked.
        QVERIFY(!window().CheckBox1->isChecked());
        QCOMPARE(window().windowTitle(), QStringLiteral("Операции"));
    }

    void operationAppearsOnceItHasANorm()
    {
        // Operation 6 has no norm yet, so the list leaves it out.
        m_admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (6, 2, 1, 3)");
        window().prepareManagement();
        QVERIFY(!operations().locate("id", 6));
        m_admin.exec("insert into accounts_dep.norm(o_id, norma, price) values (6, 1, 4)");
        // Only a fresh read shows the norm added after opening.
        operations().reopen();
        QVERIFY(operations().locate("id", 6));
    }

    void searchFiltersTheFetchedRows_data()
    {
        QTest::addColumn<bool>("lineChosen");
        QTest::addColumn<QString>("lineProduct");
        QTest::addColumn<QStringList>("typedInTurn");
        QTest::addColumn<QList<int>>("ids");
        // Unfiltered, the order is 5, 1, 3, 2. "КП" keeps 1 and 3, and clearing brings all back. A
        // leading blank or a quote matches nothing without error. Line product 1 limits the list
        // to 1 and 3 and product 2 to 2. Clearing the text or typing only blanks keeps that line
        // limit.
        QTest::newRow("no line, nothing typed")
            << false << "" << QStringList{""} << QList<int>{5, 1, 3, 2};
        QTest::newRow("mark prefix") << false << "" << QStringList{"КП"} << QList<int>{1, 3};
        QTest::newRow("cleared again")
            << false << "" << QStringList{"КП", ""} << QList<int>{5, 1, 3, 2};
        QTest::newRow("leading blank") << false << "" << QStringList{" К"} << QList<int>{};
        QTest::newRow("quote") << false << "" << QStringList{"К'"} << QList<int>{};
        QTest::newRow("line restricts") << true << "1" << QStringList{"К"} << QList<int>{1, 3};
        QTest::newRow("line and another mark") << true << "2" << QStringList{"КП"} << QList<int>{};
        QTest::newRow("cleared with a line keeps it")
            << true << "2" << QStringList{"КП", ""} << QList<int>{2};
        QTest::newRow("blanks with a line keep it")
            << true << "1" << QStringList{"   "} << QList<int>{1, 3};
    }
    void searchFiltersTheFetchedRows()
    {
        QFETCH(bool, lineChosen);
        QFETCH(QString, lineProduct);
        QFETCH(QStringList, typedInTurn);
        QFETCH(QList<int>, ids);
        m_editor.chosen = lineChosen;
        m_editor.product = lineProduct;
        window().prepareManagement();
        // Each text replaces the one before, so only the last search counts.
        for (const QString& typed : typedInTurn)
            window().Edit1->setText(typed);
        QCOMPARE(listedIds(), ids);
        // Even a quote must not raise an SQL error.
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void searchTextAppliesAgainOnTheNextOpening()
    {
        // Text typed before opening, together with the editor's line, is applied when the window
        // next opens.
        window().Edit1->setText("КП");
        m_editor.chosen = true;
        m_editor.product = "1";
        QList<int> ids;
        whileModal(
            window(), [&] { ids = listedIds(); }, [&] { window().openManagement(); });
        QCOMPARE(ids, (QList<int>{1, 3}));
        QCOMPARE(window().Edit1->text(), QStringLiteral("КП"));
        // Closing the window also closes the shared query.
        QVERIFY(!operations().isOpen());
    }

    void keysInTheSearchField()
    {
        window().prepareManagement();
        QLineEdit& edit = *window().Edit1;
        // The arrows move the list from row 1: two downs reach row 3, and one up returns to 2.
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(operations().rowNumber(), 3);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(operations().rowNumber(), 2);
        typeText(edit, "ПС");
        // Left is swallowed, so the cursor stays at the end and Backspace removes "С", leaving
        // "П".
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("П"));
    }

    void pickHandsBackTheOperation_data()
    {
        QTest::addColumn<QString>("lineProduct");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        // Operation 3 has two norms, and the pick returns the lower price. The text joins mark,
        // operation and kind with "; ", with the mark's trailing blanks trimmed ("ЗК-7  " becomes
        // "ЗК-7").
        QTest::newRow("lowest of two norms")
            << "1" << 3 << 1 << 0 << 9.8765 << "КП-120; Сварка; Готовая продукция";
        QTest::newRow("blanks, padded mark")
            << "3" << 5 << 3 << 1 << 3.0 << "ЗК-7; Резка; Заготовки";
    }
    void pickHandsBackTheOperation()
    {
        QFETCH(QString, lineProduct);
        QFETCH(int, operation);
        QFETCH(int, product);
        QFETCH(int, kind);
        QFETCH(double, price);
        QFETCH(QString, text);
        m_editor.chosen = true;
        m_editor.product = lineProduct;
        int startId = 0;
        const auto pick = whileModal(
            window(),
            [&] {
                startId = operations().integer("id"); // the list starts on the given operation
                // Button2 picks the current row.
                window().Button2->click();
            },
            [&] { return window().pickOperation(operation); });
        QVERIFY(pick.has_value());
        QCOMPARE(pick->operationId, operation);
        QCOMPARE(pick->productId, product);
        QCOMPARE(pick->kind, kind);
        QCOMPARE(pick->price, price);
        QCOMPARE(pick->text, text);
        QCOMPARE(startId, operation);
        // The app's Control query is left closed after the pick.
        QVERIFY(!m_app->data.Control.isOpen());
    }

    void pickOpensOnTheLinesOperations()
    {
        m_editor.chosen = true;
        m_editor.product = "1";
        QList<int> ids;
        int startRow = 0;
        bool addShown = true, deleteShown = true, pickDefault = false;
        QString caption;
        const auto pick = whileModal(
            window(),
            [&] {
                // With line product 1 and no start operation, the list holds 1 and 3 and starts on
                // row 1.
                ids = listedIds();
                startRow = operations().rowNumber();
                addShown = window().Button1->isVisible();
                deleteShown = window().Button3->isVisible();
                pickDefault = window().Button2->isDefault();
                caption = window().Button2->text();
                // Button4 cancels the pick, so it returns nullopt.
                window().Button4->click();
            },
            [&] { return window().pickOperation(std::nullopt); });
        QCOMPARE(pick, std::nullopt);
        QCOMPARE(ids, (QList<int>{1, 3}));
        QCOMPARE(startRow, 1);
        QVERIFY(!addShown);
        QVERIFY(!deleteShown);
        QVERIFY(pickDefault);
        QCOMPARE(caption, QStringLiteral("Выбрать"));
        QCOMPARE(window().Mode, ListMode::Pick);
        // After the pick ends, Button2 is no longer default and the filter is gone, though Mode
        // stays Pick.
        QVERIFY(!window().Button2->isDefault());
        QVERIFY(!operations().isFiltered());
    }

    void pickWithoutALineFromTheEmptyListHandsBackNothing()
    {
        bool empty = false;
        const auto pick = whileModal(
            window(),
            [&] {
                // With no line chosen, the pick list is empty, and choosing from it returns
                // nullopt.
                empty = operations().isEmpty();
                window().Button2->click();
            },
            [&] { return window().pickOperation(std::nullopt); });
        QVERIFY(empty);
        QCOMPARE(pick, std::nullopt);
        QVERIFY(!window().isVisible());
    }

    // A pick whose read fails leaves the shared list as the operator had it.
    void failedPickLeavesTheListAsItWas()
    {
        // Management is searched by "КП" first, so the test can check that the failed pick leaves
        // this filter alone.
        window().prepareManagement();
        window().Edit1->setText("КП");
        const QString filter = operations().filter();
        QVERIFY(operations().isFiltered());
        m_editor.chosen = true;
        m_editor.product = "2";
        // Renaming the norm table makes the pick's read fail. The scope guard renames it back if a
        // check leaves early.
        m_admin.exec("alter table accounts_dep.norm rename to norm_gone");
        auto restore = qScopeGuard(
            [this] { m_admin.exec("alter table accounts_dep.norm_gone rename to norm"); });

        // done starts true, so !done proves guard.run reported the failure.
        bool done = true;
        std::optional<OperationPick> pick;
        done = m_app->context.guard.run([&] { pick = window().pickOperation({}); });

        QVERIFY(!done);
        QVERIFY(!pick);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QVERIFY(m_app->messages.errors[0].text.contains("norm"));
        QCOMPARE(operations().filter(), filter);
        QVERIFY(operations().isFiltered());
        // The failed pick must not leave Button2 as the default.
        QVERIFY(!window().Button2->isDefault());

        // The guard is dismissed and the table restored by hand, so the window can be opened again
        // within this test.
        restore.dismiss();
        m_admin.exec("alter table accounts_dep.norm_gone rename to norm");
        window().prepareManagement();
        QCOMPARE(listedIds(), (QList<int>{1, 3}));
    }

    void doubleClickDependsOnModeAndPrices_data()
    {
        QTest::addColumn<bool>("pickMode");
        QTest::addColumn<bool>("prices");
        QTest::addColumn<QString>("opens"); // the window the double-click shows, or "pick"
        // In management, the price check box decides which dialog a double-click opens. In pick
        // mode a double-click always picks, whatever the box says.
        QTest::newRow("management with prices") << false << true << "TForm22";
        QTest::newRow("management") << false << false << "TForm10";
        QTest::newRow("pick with prices") << true << true << "pick";
        QTest::newRow("pick") << true << false << "pick";
    }
    void doubleClickDependsOnModeAndPrices()
    {
        QFETCH(bool, pickMode);
        QFETCH(bool, prices);
        QFETCH(QString, opens);
        m_editor.chosen = true;
        m_editor.product = "1";
        window().CheckBox1->setChecked(prices);
        QString shown;
        const auto act = [&] {
            QVERIFY(operations().locate("id", 3));
            // rowNumber counts from 1, grid rows from 0.
            const int row = operations().rowNumber() - 1;
            // A zero-delay timer is queued for each dialog and fires inside the modal loop the
            // double-click starts. Whichever dialog is visible records its object name and rejects
            // itself.
            for (QDialog* child : {static_cast<QDialog*>(&m_windows->norms),
                                   static_cast<QDialog*>(&m_windows->priceDialog)})
                QTimer::singleShot(0, child, [&shown, child] {
                    if (child->isVisible()) {
                        shown = child->objectName();
                        child->reject();
                    }
                });
            doubleClickRow(*window().DBGrid1, row);
        };
        std::optional<OperationPick> pick;
        if (pickMode)
            pick = whileModal(window(), act, [&] { return window().pickOperation(1); });
        else
            whileModal(window(), act, [&] { window().openManagement(); });
        QCoreApplication::processEvents(); // the watch on a window that did not show ends here
        if (opens == "pick") {
            QVERIFY(pick.has_value());
            QCOMPARE(pick->operationId, 3);
            QCOMPARE(shown, QString());
        } else {
            QCOMPARE(shown, opens);
        }
        // The norms dialog must be opened on operation 3.
        if (opens == "TForm22")
            QCOMPARE(m_windows->norms.operationId(), 3);
        // The check box keeps its state for the next opening.
        QCOMPARE(window().CheckBox1->isChecked(), prices);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("operationsLeft");
        QTest::addColumn<int>("normsLeft");
        // Deleting operation 3 also removes its two norms, so "Yes" leaves 4 operations and 3
        // norms out of 5 and 5.
        QTest::newRow("No") << false << 5 << 5;
        QTest::newRow("Yes") << true << 4 << 3;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, answer);
        QFETCH(int, operationsLeft);
        QFETCH(int, normsLeft);
        window().prepareManagement();
        window().Edit1->setText("КП");
        QVERIFY(operations().locate("id", 3));
        m_app->messages.answers = {answer};
        window().Button3->click();
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_app->messages.questions[0].text, QStringLiteral("Удалить операцию?"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper"), operationsLeft);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm"), normsLeft);
        // The search "КП" stays applied after the list is read again.
        QCOMPARE(listedIds(), (answer ? QList<int>{1} : QList<int>{1, 3}));
    }

    void deleteOfAnOperationInUseIsRefusedWithoutAQuestion()
    {
        // One journal row on operation 3 puts it in use.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, data, smena, ok) values "
                     "(101, 1, 3, '2024-03-04', 1, 'ok')");
        window().prepareManagement();
        window().Edit1->setText("КП");
        QVERIFY(operations().locate("id", 3));
        m_app->messages.answers = {true};
        window().Button3->click();
        // The refusal comes before any question, so the preset answer is never used.
        QVERIFY(m_app->messages.questions.isEmpty());
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Операция используется в 1 записи журнала.\nУдалить её нельзя."));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper"), 5);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.norm where o_id = 3"), 2);
        QCOMPARE(listedIds(), (QList<int>{1, 3}));
        // The cursor stays on the operation that could not be deleted.
        QCOMPARE(operations().integer("id"), 3);
    }

    void exportListsEveryOperationWithItsOwnRate()
    {
        window().prepareManagement();
        window().Edit1->setText("КП"); // the search does not apply
        window().Button5->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        // The workbook is opened first and made visible only at the end, with the wait cursor
        // shown while opening.
        QCOMPARE(m_sheet.calls.first(), QStringLiteral("XlsOpen()"));
        QCOMPARE(m_sheet.calls.last(), QStringLiteral("XlsSetVisible(true)"));
        QCOMPARE(m_sheet.cursorWhileOpening, Qt::WaitCursor);
        QCOMPARE(m_sheet.row(1), (QStringList{"Марка", "Операция", "Цена", "Вид"}));
        // Export prices differ from the list's: operation 5 shows 3,5 here but 3 in the grid. Rows
        // with no price stay blank.
        QCOMPARE(m_sheet.row(2), (QStringList{"ЗК-7  ", "Резка", "3,5", "Заготовки"}));
        QCOMPARE(m_sheet.row(3), (QStringList{"КП-120", "Резка", "", "Готовая продукция"}));
        QCOMPARE(m_sheet.row(4), (QStringList{"КП-120", "Сварка", "7,25", "Готовая продукция"}));
        QCOMPARE(m_sheet.row(5), (QStringList{"ПС-40", "Резка", "", "Заготовки"}));
        QCOMPARE(m_sheet.row(6), (QStringList{"ПС-40", "Сварка", "", "Заготовки"}));
        // 4 header cells plus 5 rows of 4 cells, minus the 3 blank prices, gives 21 cells, so
        // blank prices are never written.
        QCOMPARE(m_sheet.cells.size(), 4 + 5 * 4 - 3);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The export leaves the window's searched list as it was.
        QCOMPARE(listedIds(), (QList<int>{1, 3}));
    }

    void exportStopsWhenNoWorkbookOpens()
    {
        // -1 makes opening the workbook fail, so nothing past XlsOpen is called.
        m_sheet.openResult = -1;
        window().prepareManagement();
        window().Button5->click();
        QCOMPARE(m_sheet.calls, QStringList{"XlsOpen()"});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A later export works again.
        m_sheet.openResult = 1;
        window().Button5->click();
        QCOMPARE(m_sheet.row(6), (QStringList{"ПС-40", "Сварка", "", "Заготовки"}));
    }

private:
    OperationsWindow& window() { return m_windows->operations; }
    db::Query& operations() { return m_app->data.Oper; }
    // Reads the id of each row the shared query holds, in its order, so filters and sorting show
    // up in the result.
    QList<int> listedIds()
    {
        QList<int> ids;
        const int column = operations().fieldIndex("id");
        for (int row = 0; row < operations().rowCount(); ++row)
            ids << operations().valueAt(row, column).toInt();
        return ids;
    }

    // The sheet and stub are members, so the addresses handed to the context and window stay valid
    // for the whole test. m_windows is declared after them and so is destroyed before them.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    FakeSpreadsheet m_sheet;
    EditorStub m_editor;
    std::unique_ptr<RefbookWindows> m_windows;
};

// Runs every private slot as a test, with init and cleanup around each.
QTEST_MAIN(TestOperationsWindow)
#include "tst_OperationsWindow.moc"
