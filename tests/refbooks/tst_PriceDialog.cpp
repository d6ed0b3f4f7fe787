/*
 * Drives the price dialog through the operations window against a live test database. Each test
 * reloads the fixture, connects a fresh application and opens the dialog with the add or change
 * button of the operations window. While the dialog is modal, whileModal runs the test's steps,
 * and helpers pick a product and an operation type through their own modal picker windows. Results
 * come from widget values captured during the modal run, from the error messages the application
 * collected, and from the oper table queried directly over the admin connection. operRows
 * snapshots the whole table so that a refused save can be shown to have written nothing.
 */
#include "OperationsFixture.h"
#include "TestApp.h"
#include "WindowDriving.h"
#include "refbooks/RefbookWindows.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The price dialog: creating an operation and changing one from the operations window.
class TestPriceDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test starts from the same fixture rows, because several tests write to the oper
        // table or delete from it.
        m_admin.reset();
        addOperationsFixture(m_admin);
        // A new application per test keeps one test's data sets and collected messages out of the
        // next.
        m_app = std::make_unique<TestApp>();
        m_app->connectAsSys();
        m_windows = std::make_unique<RefbookWindows>(m_app->context);
        m_windows->operations.prepareManagement();
    }
    void cleanup()
    {
        // The windows are built on the application's context, so they are destroyed before the
        // application.
        m_windows.reset();
        m_app.reset();
    }

    void newOperationWithItsFirstNorm()
    {
        QString caption;
        bool priceEnabled = false;
        int kindIndex = -1;
        QStringList kinds;
        QString typedPrice;
        bool closed = false;
        // The last lambda opens the dialog with the add button. The middle one runs while the
        // dialog is shown, and it copies what it reads into locals that are checked after the
        // dialog closes.
        whileModal(
            dialog(),
            [&] {
                caption = dialog().windowTitle();
                priceEnabled = dialog().Edit3->isEnabled();
                kindIndex = dialog().ComboBox1->currentIndex();
                for (int i = 0; i < dialog().ComboBox1->count(); ++i)
                    kinds << dialog().ComboBox1->itemText(i);
                pickProduct("ПС-40");
                pickType("Сварка");
                dialog().ComboBox1->setCurrentIndex(0);
                dialog().Edit3->setFocus();
                // The text is typed key by key so that the price field's key filter applies: the
                // letter is dropped and the point shows as a comma, giving 12,5.
                typeText(*dialog().Edit3, "1ж2.5");
                typedPrice = dialog().Edit3->text();
                dialog().Button1->click();
                closed = !dialog().isVisible();
            },
            [&] { m_windows->operations.Button1->click(); });
        QCOMPARE(caption, QStringLiteral("Заведение новой цены за операцию"));
        QVERIFY(priceEnabled);
        QCOMPARE(kindIndex, 0);
        QCOMPARE(kinds, (QStringList{"Готовая продукция", "Заготовки"}));
        QCOMPARE(typedPrice, QStringLiteral("12,5"));
        QVERIFY(closed);
        QVERIFY(m_app->messages.errors.isEmpty());
        // The row is looked up by the ids the picks should produce, with kind index 0 stored as
        // naimen. Its price must be 12.5, which is the text 12,5 read as a number.
        QCOMPARE(m_admin
                     .scalar("select cena_new from accounts_dep.oper "
                             "where vid = 2 and naimen = 0 and i_id = 2")
                     .toDouble(),
                 12.5);
        // The server gave it its first norm, so the list, read again, shows it.
        QVERIFY(operations().locate("marka", "ПС-40"));
        QCOMPARE(operations().text("VID"), QStringLiteral("Сварка"));
        QCOMPARE(operations().integer("NAIMEN"), 0);
        QCOMPARE(operations().number("cena"), 12.5);
        QCOMPARE(operations().integer("norma"), 1);
    }

    void changeRewritesProductTypeAndKind()
    {
        // The change button edits the list's current row, so the cursor is put on id 5 before the
        // dialog opens.
        QVERIFY(operations().locate("id", 5));
        QString caption, mark, type;
        int kind = -1;
        bool priceEnabled = true;
        whileModal(
            dialog(),
            [&] {
                caption = dialog().windowTitle();
                mark = dialog().Edit1->text();
                type = dialog().Edit2->text();
                kind = dialog().ComboBox1->currentIndex();
                priceEnabled = dialog().Edit3->isEnabled();
                pickProduct("ПС-40");
                dialog().ComboBox1->setCurrentIndex(0);
                dialog().Button1->click();
            },
            [&] { m_windows->operations.Button2->click(); });
        QCOMPARE(caption, QStringLiteral("Изменение данных о цене за операцию"));
        QCOMPARE(mark, QStringLiteral("ЗК-7"));
        QCOMPARE(type, QStringLiteral("Резка"));
        QCOMPARE(kind, 1);
        QVERIFY(!priceEnabled);
        QVERIFY(m_app->messages.errors.isEmpty());
        // The type is not picked again, so vid keeps its old value while the product and kind are
        // rewritten in the same row.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper "
                               "where id = 5 and vid = 1 and naimen = 0 and i_id = 2"),
                 1);
        QCOMPARE(operations().rowNumber(), 1); // read again, on its first row
    }

    void changeOfAnOperationDeletedMeanwhileSaysSo()
    {
        QVERIFY(operations().locate("id", 5));
        bool closed = false;
        whileModal(
            dialog(),
            [&] {
                // The row vanishes while the dialog is open, so the save has to notice that no row
                // matched its id.
                m_admin.exec("delete from accounts_dep.oper where id = 5");
                dialog().ComboBox1->setCurrentIndex(0);
                dialog().Button1->click();
                closed = !dialog().isVisible();
            },
            [&] { m_windows->operations.Button2->click(); });
        // The dialog still closes even though nothing was saved, and a single error tells the user
        // why.
        QVERIFY(closed);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Операция уже удалена другим оператором. Изменения не сохранены."));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper where id = 5"), 0);
        QVERIFY(!operations().locate("id", 5)); // the list was read again
    }

    void sameTypeKindAndProductIsRefused_data()
    {
        // Each row gives the id to change, what to pick, the kind index and whether the save must
        // be refused as a duplicate. An empty product or type means that pick is skipped.
        QTest::addColumn<int>("changing"); // 0: a new operation
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new like a listed one") << 0 << "КП-120"
                                               << "Сварка" << 0 << true;
        // A duplicate is refused even when the operation it matches has no norms.
        QTest::newRow("new like one without norms") << 0 << "ПС-40"
                                                    << "Резка" << 1 << true;
        QTest::newRow("new, other kind") << 0 << "КП-120"
                                         << "Сварка" << 1 << false;
        QTest::newRow("change into another") << 1 << "КП-120"
                                             << "Сварка" << 0 << true;
        // Changing id 3 without touching anything matches only that row itself, which must not
        // count as a duplicate.
        QTest::newRow("change nothing") << 3 << ""
                                        << "" << 0 << false;
    }
    void sameTypeKindAndProductIsRefused()
    {
        QFETCH(int, changing);
        QFETCH(QString, product);
        QFETCH(QString, type);
        QFETCH(int, kind);
        QFETCH(bool, refused);
        const int before = m_admin.count("select count(*) from accounts_dep.oper");
        const QString rowsBefore = operRows();
        // A change edits the current row, so that row is located before the dialog opens.
        if (changing)
            QVERIFY(operations().locate("id", changing));
        bool stayedOpen = false;
        whileModal(
            dialog(),
            [&] {
                if (!product.isEmpty())
                    pickProduct(product);
                if (!type.isEmpty())
                    pickType(type);
                // When a change picks no product, the kind stays as the dialog loaded it, so the
                // "change nothing" row saves the operation unchanged.
                if (!changing || !product.isEmpty())
                    dialog().ComboBox1->setCurrentIndex(kind);
                // A valid price is set directly so that only the duplicate rule can refuse the
                // save.
                dialog().Edit3->setText("5");
                dialog().Button1->click();
                stayedOpen = dialog().isVisible();
            },
            [&] {
                (changing ? m_windows->operations.Button2 : m_windows->operations.Button1)->click();
            });
        QCOMPARE(stayedOpen, refused);
        if (refused) {
            QCOMPARE(m_app->messages.errors.size(), 1);
            QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
            QCOMPARE(m_app->messages.errors[0].text,
                     QStringLiteral("Операция с такими параметрами уже заведена!"));
            // The whole table must match the snapshot: a refusal changes no row, rather than
            // merely adding none.
            QCOMPARE(operRows(), rowsBefore);
        } else {
            QVERIFY(m_app->messages.errors.isEmpty());
            // A new operation adds one row, while a change adds none.
            QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper"),
                     before + (changing ? 0 : 1));
        }
    }

    void markAndTypeAreRequired_data()
    {
        QTest::addColumn<QString>("product"); // "-": picked from an empty list
        QTest::addColumn<QString>("type");
        QTest::newRow("no product") << ""
                                    << "Сварка";
        QTest::newRow("no type") << "ПС-40"
                                 << "";
        QTest::newRow("product picked from an empty list") << "-"
                                                           << "Сварка";
    }
    void markAndTypeAreRequired()
    {
        QFETCH(QString, product);
        QFETCH(QString, type);
        bool stayedOpen = false;
        whileModal(
            dialog(),
            [&] {
                // An empty mark makes pickProduct filter the picker down to nothing and
                // double-click there, so the mark stays empty.
                if (product == "-")
                    pickProduct(QString());
                else if (!product.isEmpty())
                    pickProduct(product);
                if (!type.isEmpty())
                    pickType(type);
                dialog().Edit3->setText("5");
                dialog().Button1->click();
                stayedOpen = dialog().isVisible();
            },
            [&] { m_windows->operations.Button1->click(); });
        QVERIFY(stayedOpen);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("Все поля должны быть заполнены!"));
        // Five is the row count the fixture leaves, so this shows that no row was written.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper"), 5);
    }

    // A screen reader or an automated driver finds each field by its label.
    void fieldsAreNamedByTheirLabels()
    {
        const auto name = [](QWidget* widget) {
            // The accessible name is what assistive tools read out, and it must equal the field's
            // label text.
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(dialog().Edit1), QStringLiteral("Марка изделия"));
        QCOMPARE(name(dialog().Edit2), QStringLiteral("Операция"));
        QCOMPARE(name(dialog().Edit3), QStringLiteral("min Цена"));
        QCOMPARE(name(dialog().Button3), QStringLiteral("Выбрать изделие"));
    }

    void malformedMinimumPriceWritesNothing_data()
    {
        QTest::addColumn<QString>("price");
        QTest::newRow("empty") << "";
        QTest::newRow("comma only") << ",";
        QTest::newRow("two commas") << "1,2,3";
        // Set past the key filter, as a paste from the context menu or a drop would.
        QTest::newRow("negative") << "-5";
        // Exponent notation is refused at save time, the same as the malformed texts above.
        QTest::newRow("absurd") << "1e+20";
    }
    void malformedMinimumPriceWritesNothing()
    {
        QFETCH(QString, price);
        bool stayedOpen = false;
        whileModal(
            dialog(),
            [&] {
                pickProduct("ПС-40");
                pickType("Сварка");
                dialog().Edit3->setText(price);
                dialog().Button1->click();
                stayedOpen = dialog().isVisible();
            },
            [&] { m_windows->operations.Button1->click(); });
        QVERIFY(stayedOpen);
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        // The message names the field by its label, so the user can tell which value was wrong.
        QVERIFY(m_app->messages.errors[0].text.contains("min Цена"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.oper"), 5);
    }

    void pasteIntoMinimumPriceIsDropped()
    {
        // Both paste shortcuts are tried with clipboard text the field refuses. The field must
        // stay empty after each, while a typed digit still gets in. The dialog's field is used
        // here without the dialog being shown.
        QGuiApplication::clipboard()->setText("-1e3");
        dialog().Edit3->clear();
        QTest::keyClick(dialog().Edit3, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(dialog().Edit3, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(dialog().Edit3->text(), QString());
        QTest::keyClick(dialog().Edit3, Qt::Key_7);
        QCOMPARE(dialog().Edit3->text(), QStringLiteral("7"));
    }

    void addClearsTheFieldsAChangeLeft()
    {
        QVERIFY(operations().locate("id", 3));
        // The change dialog is opened on row 3 and left at once, so the add below follows a change
        // that loaded that row.
        whileModal(
            dialog(), [] {}, [&] { m_windows->operations.Button2->click(); });
        // Each starts as x so that a value that was never read cannot pass as the expected empty
        // string.
        QString mark = "x", type = "x", price = "x";
        bool priceEnabled = false;
        whileModal(
            dialog(),
            [&] {
                mark = dialog().Edit1->text();
                type = dialog().Edit2->text();
                price = dialog().Edit3->text();
                priceEnabled = dialog().Edit3->isEnabled();
            },
            [&] { m_windows->operations.Button1->click(); });
        QCOMPARE(mark, QString());
        QCOMPARE(type, QString());
        QCOMPARE(price, QString());
        QVERIFY(priceEnabled);
        // Mode is checked after the dialog has closed; the add must have left it in the new-entry
        // mode.
        QCOMPARE(dialog().Mode, EntryMode::New);
    }

private:
    PriceDialog& dialog() { return m_windows->priceDialog; }
    // Query behind the operations list; locate moves its cursor, and that cursor is the row the
    // change button opens.
    db::Query& operations() { return m_app->data.Oper; }

    // Picks a product through "..." (an empty mark: from a list filtered to nothing).
    void pickProduct(const QString& mark)
    {
        whileModal(
            m_windows->products,
            [&] {
                if (mark.isEmpty())
                    m_windows->products.Edit1->setText("Я");
                else
                    QVERIFY(m_app->data.Izdel.locate("marka", mark));
                // rowNumber is 1-based and the grid's row index 0-based, so a located third row is
                // double-clicked as row 2.
                doubleClickRow(*m_windows->products.DBGrid1, m_app->data.Izdel.rowNumber() - 1);
            },
            [&] { dialog().Button3->click(); });
    }
    void pickType(const QString& name)
    {
        whileModal(
            m_windows->types,
            [&] {
                // Only the first two letters are typed into the type picker's search. Button2 then
                // takes the row the search lands on.
                typeText(*m_windows->types.Edit1, name.left(2));
                m_windows->types.Button2->click();
            },
            [&] { dialog().Button4->click(); });
    }
    QString operRows()
    {
        // Each row becomes id/vid/naimen/i_id, joined in id order. Two snapshots are therefore
        // equal only if no row was added, removed or changed in these columns.
        return m_admin
            .scalar("select string_agg(concat_ws('/', id, vid, naimen, i_id), ' ' order by id) "
                    "from accounts_dep.oper")
            .toString();
    }

    // Admin connection to the test database; it resets the database and runs checks and edits
    // outside the application.
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<RefbookWindows> m_windows;
};

QTEST_MAIN(TestPriceDialog)
#include "tst_PriceDialog.moc"
