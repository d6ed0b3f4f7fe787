/*
 * Tests the product list window, both as a plain grid and as the modal picker the price dialog
 * uses. Three products with awkward marks (a leading blank, a quote and trailing blanks) are added
 * once for the whole test case, so every test sees the same five rows. Grid contents, search
 * filtering and key handling are checked on the open product query. pickProduct runs through
 * whileModal, whose last lambda returns the pick: an optional holding a mark and an id, which is
 * empty when the user exits.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "refbooks/ProductListWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// Marks in the order the grid lists them, with their blanks kept as stored.
const QStringList allMarks = {" КП-1", "Д'Ж-5", "ЗК-7  ", "КП-120", "ПС-40"};
}

// The product list as the price dialog's picker.
class TestProductList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // This runs once per test case, not per test, because the tests only read products.
        m_admin.reset();
        // The doubled quote stores a single quote, and the null massa later shows as an empty
        // cell.
        m_admin.exec("insert into accounts_dep.izdel(id, marka, nom, massa) values "
                     "(3, ' КП-1', 'Скоба', 0.123456), (4, 'Д''Ж-5', 'Держатель', 2), "
                     "(5, 'ЗК-7  ', 'Заглушка', null)");
    }
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_window = std::make_unique<ProductListWindow>(m_app->context);
    }
    void cleanup()
    {
        m_window.reset();
        m_app.reset();
    }

    void gridShowsMarksAndBoxes()
    {
        products().open();
        const QTableView& grid = *m_window->DBGrid1;
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Марка изделия"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Коробки"));
        QCOMPARE(columnTexts(grid, 0), allMarks);
        // 0.123456 is shown with five decimals as 0,12346, and the null value as empty text.
        QCOMPARE(columnTexts(grid, 1), (QStringList{"0,12346", "2", "", "0,5", "0,25"}));
        const auto alignment =
            grid.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(alignment & Qt::AlignLeft);
    }

    void searchKeepsMarksBeginningWithTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("cleared") << "" << allMarks;
        QTest::newRow("first letters") << "КП" << QStringList{"КП-120"};
        // A leading blank is part of the prefix, so it matches only the mark that begins with a
        // blank.
        QTest::newRow("leading blank") << " " << QStringList{" КП-1"};
        QTest::newRow("quote") << "Д'" << QStringList{"Д'Ж-5"};
        // When nothing matches, the grid is empty and no error is raised.
        QTest::newRow("nothing matches") << "Я" << QStringList{};
    }
    void searchKeepsMarksBeginningWithTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, marks);
        products().open();
        // Starting from a filtered list makes each row's text a real change, so the cleared row
        // shows that clearing the field lifts the filter.
        m_window->Edit1->setText("П");
        m_window->Edit1->setText(typed);
        QCOMPARE(columnTexts(*m_window->DBGrid1, 0), marks);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void onlyUpAndDownAreTakenFromTheSearchField()
    {
        products().open();
        QLineEdit& edit = *m_window->Edit1;
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Up);
        // Down twice and Up once leave the cursor on row 2, and none of the three keys types
        // anything into the field.
        QCOMPARE(products().rowNumber(), 2);
        QCOMPARE(edit.text(), QString());

        // Everything else edits as usual (the list filters along).
        typeText(edit, "ПСX");
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("ПС"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("С"));
        QCOMPARE(columnTexts(*m_window->DBGrid1, 0), QStringList{});
    }

    void doubleClickHandsBackTheTrimmedMarkAndId()
    {
        bool searchShown = false;
        QString searchText = "unset";
        // Text typed before the picker opens must be cleared once the picker is shown.
        m_window->Edit1->setText("Д");
        const auto pick = whileModal(
            *m_window,
            [&] {
                searchShown = m_window->Edit1->isVisible();
                searchText = m_window->Edit1->text();
                QVERIFY(products().locate("id", 5));
                doubleClickRow(*m_window->DBGrid1, products().rowNumber() - 1);
            },
            [&] { return m_window->pickProduct(); });
        QVERIFY(searchShown);
        QCOMPARE(searchText, QString());
        QVERIFY(pick.has_value());
        // Trailing blanks of the stored mark are trimmed from what is handed back.
        QCOMPARE(pick->mark, QStringLiteral("ЗК-7"));
        QCOMPARE(pick->id, 5);
        QCOMPARE(m_window->Mode, ListMode::Pick);
        QVERIFY(m_window->Edit1->isHidden());
        // After the pick, the window stays in pick mode with its search hidden, and the product
        // query is closed.
        QVERIFY(!products().isOpen());
    }

    // The list has no pick button: Enter picks, from the grid or the search field.
    void enterPicksFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("fromGrid");
        QTest::newRow("grid") << true;
        QTest::newRow("search field") << false;
    }
    void enterPicksFromTheKeyboard()
    {
        QFETCH(bool, fromGrid);
        const auto pick = whileModal(
            *m_window,
            [&] {
                QVERIFY(products().locate("id", 5));
                QWidget* target = fromGrid ? static_cast<QWidget*>(m_window->DBGrid1)
                                           : static_cast<QWidget*>(m_window->Edit1);
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Return);
            },
            [&] { return m_window->pickProduct(); });
        QVERIFY(pick.has_value());
        QCOMPARE(pick->id, 5);
    }

    void tabLeavesTheGrid()
    {
        const auto pick = whileModal(
            *m_window,
            [&] {
                m_window->DBGrid1->setFocus();
                // Tab moves focus out of the grid instead of between cells; Button4 then leaves
                // without a pick.
                QTest::keyClick(m_window->DBGrid1, Qt::Key_Tab);
                QVERIFY(!m_window->DBGrid1->hasFocus());
                m_window->Button4->click();
            },
            [&] { return m_window->pickProduct(); });
        QVERIFY(!pick);
    }

    void doubleClickOnAnEmptyListHandsBackNothingFilledIn()
    {
        const auto pick = whileModal(
            *m_window,
            [&] {
                m_window->Edit1->setText("Я");
                // The filter leaves no rows, so the double-click lands on no row.
                doubleClickRow(*m_window->DBGrid1, -1);
            },
            [&] { return m_window->pickProduct(); });
        // Unlike exit, this still returns a pick, with an empty mark and id 0.
        QVERIFY(pick.has_value());
        QCOMPARE(pick->mark, QString());
        QCOMPARE(pick->id, 0);
    }

    void exitPicksNothing()
    {
        const auto pick = whileModal(
            *m_window, [&] { m_window->Button4->click(); },
            [&] { return m_window->pickProduct(); });
        QVERIFY(!pick.has_value());
        QVERIFY(!products().isOpen());
    }

private:
    db::Query& products() { return m_app->data.Izdel; }

    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ProductListWindow> m_window;
};

QTEST_MAIN(TestProductList)
#include "tst_ProductList.moc"
