/*
 * Tests JournalWindow against a seeded database. The tests cover loading today's first shift on
 * activation, the grid's columns and cell formats, switching among the four shift queries, and
 * taking a date only on Enter or close-up. They also cover the day-off checkbox, reloads, lost
 * sessions and an unreachable server, and sorting by title clicks. init() reseeds, logs in with
 * the clock at 10:00 on Monday 4 March 2024 and activates a fresh window, so every test starts on
 * Monday's shift 1 with three records shown. The window works on the shift queries held in
 * m_app->data, so tests read their params, sort and open state to see what it did.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "db/Query.h"
#include "journal/JournalWindow.h"
#include "ui/QueryModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Saturday 2 March holds one record; Monday is the test clock's day.
const QDate saturday(2024, 3, 2);
const QDate monday(2024, 3, 4);
} // namespace

class TestJournalWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        // Operation 3 has no type.
        m_admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (3, null, 0, 1)");
        // Monday 4 March 2024: shifts 1, 2 and 4; Saturday: one record.
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
            "smena, color, time, vvod, ok, prize, id_doc) values "
            "(102, 1, 1, 12.5, 10, 1, '2024-03-04', 1, 0, 8, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, 2, 2, 20, 3, 0, '2024-03-04', 1, 1, 4, '2024-03-04 09:00', 'ok', 0, 7),"
            "(103, 1, 1, 12.5, 1, 0, '2024-03-04', 1, 0, 1, '2024-03-04 09:00', 'да', 0, 0),"
            "(104, 1, 1, 12.5, 5, 0, '2024-03-04', 1, 0, 2, '2024-03-04 09:00', null, 0, 0),"
            "(999, 1, 1, 12.5, 5, 0, '2024-03-04', 1, 0, 2, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, 1, null, 12.5, 5, 0, '2024-03-04', 1, 0, 2, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, null, 1, 12.5, 5, 0, '2024-03-04', 1, 0, 2, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, 1, 3, 12.5, 5, 0, '2024-03-04', 1, 0, 2, '2024-03-04 09:00', 'no', 0, 0),"
            "(103, 2, 2, 20, 2, 0, '2024-03-04', 2, 0, 6, '2024-03-04 09:00', 'no', 0, 0),"
            "(104, 2, 2, 20, 7, 0, '2024-03-04', 4, 0, 3, '2024-03-04 09:00', 'no', 0, 0),"
            "(101, 1, 1, 12.5, 4, 0, '2024-03-02', 1, 0, 5, '2024-03-02 09:00', 'no', 0, 0)");
        m_app = std::make_unique<TestApp>(QDateTime(monday, QTime(10, 0)));
        m_app->logIn();
        m_window = std::make_unique<JournalWindow>(m_app->context);
        m_window->FormActivate();
    }
    void cleanup()
    {
        m_window.reset();
        m_app.reset();
    }

    void activationLoadsTodaysFirstShift()
    {
        QCOMPARE(m_window->DateT->date(), monday);
        QVERIFY(!m_window->CBox1->isChecked());
        // Activation starts on shift 1.
        QCOMPARE(m_window->CurrentShift, 1);
        // Null ok, an unknown worker, no product, no operation or an operation without
        // a type keep a record out.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0),
                 (QStringList{"Иванов И.И.", "Петров П.П.", "Сидоров С.С."}));
        // The query's data parameter is the listed date, the one the shown rows came from.
        QCOMPARE(m_app->data.Smena1.param("data").toDate(), monday);
        // Activation opens all four shift queries, not only the one on show.
        for (int shift = 1; shift <= 4; ++shift)
            QVERIFY(m_app->data.smena(shift).isOpen());
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void gridShowsTheJournalColumns()
    {
        auto* model = m_window->DBGrid2->model();
        // "Премия (%)" is hidden: the grid, and so a screen reader, never has it.
        QCOMPARE(model->columnCount(), 13);
        QStringList titles;
        for (int c = 0; c < 13; ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Фамилия И.О.", "Марка изделия", "Операция", "Вид", "Цвет",
                                      "Часы", "Кол-во", "Брак", "Итого (р.)", "OK", "Заведен",
                                      "№ ЗВП", "Исправление"}));
        const auto alignment = [&](int column) {
            return model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        };
        // Colour is centred, quantity right-aligned and names left-aligned.
        QCOMPARE(alignment(4), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(alignment(6), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(alignment(0), Qt::AlignLeft | Qt::AlignVCenter);
        const auto cell = [&](int row, int column) {
            return model->index(row, column).data().toString();
        };
        // Петров: 10 pieces, 1 reject at 12.5 gives 112.5; the kind reads from naimen.
        QCOMPARE(cell(1, 0), QStringLiteral("Петров П.П."));
        QCOMPARE(cell(1, 3), QStringLiteral("Готовая продукция"));
        // 12.5 × (10 − 1) = 112.50, written with a decimal comma.
        QCOMPARE(cell(1, 8), QStringLiteral("112,50")); // money keeps two decimals
        // Column 10 shows the entry date only, without its 09:00.
        QCOMPARE(cell(1, 10), QStringLiteral("04.03.2024"));
        QCOMPARE(cell(0, 3), QStringLiteral("Заготовки"));
        QCOMPARE(cell(0, 11), QStringLiteral("7"));
        QCOMPARE(QStringList({cell(0, 9), cell(1, 9), cell(2, 9)}),
                 (QStringList{"ok", "no", "да"}));
        // The acceptance mark is drawn by its own delegate, wherever the column is shown.
        QVERIFY(m_window->DBGrid2->itemDelegateForColumn(9) != m_window->DBGrid2->itemDelegate());
        // The first row is selected once the shift loads.
        QVERIFY(m_window->DBGrid2->selectionModel()->isRowSelected(0, {}));
    }

    void shiftButtonsShowTheirOwnRecords()
    {
        // The switch sets CurrentShift and points CurrentShiftQuery at that shift's own query,
        // Smena4.
        m_window->RadioButton4->click();
        QCOMPARE(m_window->CurrentShift, 4);
        QCOMPARE(&m_window->CurrentShiftQuery(), &m_app->data.Smena4);
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Абрамов А.А."});
        // The chosen button is drawn bold on green, and the others lose both.
        QCOMPARE(m_window->RadioButton4->palette().color(QPalette::Window), QColor(0, 128, 0));
        QVERIFY(m_window->RadioButton4->font().bold());
        QVERIFY(!m_window->RadioButton1->font().bold());
        QVERIFY(m_window->RadioButton1->palette().color(QPalette::Window) != QColor(0, 128, 0));

        m_window->RadioButton2->click();
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Сидоров С.С."});
        m_window->RadioButton3->click();
        // Shift 3 has no Monday records.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{});
        m_window->RadioButton1->click();
        QVERIFY(!columnTexts(*m_window->DBGrid2, 0).contains("Абрамов А.А."));
    }

    void choosingADateReloadsAndMarksWeekends()
    {
        // setDate alone changes only the field; Return is what loads the date.
        m_window->DateT->setDate(saturday);
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        // A Saturday is a weekend, so choosing it checks the day-off box, bold on red.
        QVERIFY(m_window->CBox1->isChecked());
        QVERIFY(m_window->CBox1->font().bold());
        QCOMPARE(m_window->CBox1->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Иванов И.И."});

        m_window->DateT->setDate(monday);
        // The keypad Enter takes the date just as Return does.
        QTest::keyClick(m_window->DateT, Qt::Key_Enter);
        QVERIFY(!m_window->CBox1->isChecked());
        QVERIFY(!m_window->CBox1->font().bold());
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).size(), 3);
    }

    void typedDateIsTakenWithEnter()
    {
        m_window->DateT->setFocus();
        m_window->DateT->setSelectedSection(QDateTimeEdit::DaySection);
        // Typing 2 in the day section gives 2 March, a Saturday, and Return takes it even while a
        // second digit could still follow.
        QTest::keyClick(m_window->DateT, Qt::Key_2); // "2" might still become "2x"
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        QCOMPARE(m_app->data.Smena1.param("data").toDate(), saturday);
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Иванов И.И."});
        QVERIFY(m_window->CBox1->isChecked());
    }

    // A turn of the wheel or a date typed without Enter changes the field only;
    // whatever the operator does next sees the listed date in the field again.
    void dateFieldShowsTheListedDateWhenTheOperatorActs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("shift") << "shift";
        QTest::newRow("reload") << "reload";
        QTest::newRow("focus leaves the field") << "tab";
    }
    void dateFieldShowsTheListedDateWhenTheOperatorActs()
    {
        QFETCH(QString, action);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QDate seenByTheEditor;
        m_window->setRecordOpeners(
            {[&] { seenByTheEditor = m_window->DateT->date(); }, {}, {}, {}, {}});
        m_window->DateT->setFocus();
        m_window->DateT->setSelectedSection(QDateTimeEdit::DaySection);
        // A delta of −120 is one notch down, which lowers the selected day by one, to Sunday 3
        // March.
        QWheelEvent wheel(QPointF(5, 5), m_window->DateT->mapToGlobal(QPointF(5, 5)), {},
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_window->DateT, &wheel);
        QCOMPARE(m_window->DateT->date(), monday.addDays(-1));
        if (action == "add")
            m_window->Button1->click();
        else if (action == "shift")
            m_window->RadioButton2->click();
        else if (action == "reload")
            QTest::keyClick(m_window->DBGrid2, Qt::Key_F5);
        else
            m_window->DBGrid2->setFocus(Qt::MouseFocusReason);
        // Whatever the action, the field shows the listed Monday again and the query stays on
        // Monday.
        QCOMPARE(m_window->DateT->date(), monday);
        QCOMPARE(m_app->data.Smena1.param("data").toDate(), monday);
        if (action == "add")
            QCOMPARE(seenByTheEditor, monday);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void dateWithoutRecordsShowsEmptyGrids()
    {
        // Tuesday 5 March has records in no shift; DateTCloseUp takes the field's date.
        m_window->DateT->setDate(QDate(2024, 3, 5));
        m_window->DateTCloseUp();
        for (QRadioButton* b : {m_window->RadioButton1, m_window->RadioButton2,
                                m_window->RadioButton3, m_window->RadioButton4}) {
            b->click();
            QCOMPARE(m_window->DBGrid2->model()->rowCount(), 0);
        }
    }

    void dayOffMarkSurvivesComingBack()
    {
        // Checked by hand before leaving, so the mark is a holiday the operator set.
        m_window->CBox1->setChecked(true);
        m_window->DateT->setDate(saturday);
        QDialog child;
        // The zero timer rejects the dialog once its loop runs, so showModalChild returns with no
        // one at the keyboard.
        QTimer::singleShot(0, &child, &QDialog::reject);
        m_window->showModalChild(child);
        // Coming back puts the field on the clock's day, dropping the Saturday never taken with
        // Enter, while the hand-set mark holds.
        QCOMPARE(m_window->DateT->date(), monday);
        QVERIFY(m_window->CBox1->isChecked());
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).size(), 3);
    }

    // The mark the journal set by itself for a Saturday is no holiday: back on
    // a weekday, it goes.
    void saturdaysOwnMarkGoesWhenComingBack()
    {
        // Close-up on a Saturday sets the mark itself, not by hand.
        m_window->DateT->setDate(saturday);
        m_window->DateTCloseUp();
        QVERIFY(m_window->CBox1->isChecked());
        QDialog child;
        QTimer::singleShot(0, &child, &QDialog::reject);
        m_window->showModalChild(child);
        QCOMPARE(m_window->DateT->date(), monday);
        // The self-set mark follows the day: Monday unchecks it and drops the bold.
        QVERIFY(!m_window->CBox1->isChecked());
        QVERIFY(!m_window->CBox1->font().bold());
    }

    void activationOnAWeekendChecksDayOff()
    {
        // With the clock moved to Saturday, activating again loads that day with the mark checked.
        m_app->clock.set(QDateTime(saturday, QTime(8, 0)));
        m_window->FormActivate();
        QVERIFY(m_window->CBox1->isChecked());
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Иванов И.И."});
    }

    void refreshShowsAnotherClientsRecordButKeepsTheLoadedDate()
    {
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize) values "
                     "(104, 1, 1, 1, 1, 0, '2024-03-04', 1, 0, 1, now(), 'no', 0)");
        // A date typed without Enter must not leak into the reload.
        m_window->DateT->setDate(saturday); // typed, no Enter
        m_window->Button8->click();
        // The new 104 record with ok 'no' joins the three earlier ones.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0),
                 (QStringList{"Абрамов А.А.", "Иванов И.И.", "Петров П.П.", "Сидоров С.С."}));
        QCOMPARE(m_app->data.Smena1.param("data").toDate(), monday);
    }

    // The server dropped this client's session (a restart): the reload reads on a new one.
    void reloadAfterTheSessionEndedNeedsNoMessage()
    {
        QStringList names = columnTexts(*m_window->DBGrid2, 0);
        // This name's row is the 102 record of shift 1, deleted below.
        QVERIFY(names.removeOne("Петров П.П."));
        // The server drops this client's session before the reload.
        m_admin.endSessionOf(m_app->data.ADO_DB);
        m_admin.exec("delete from accounts_dep.smena where w_id = 102 and smena = 1");
        m_window->Button8->click();
        // The reload works on a new session with no message, and the deleted row is gone.
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_app->data.Smena1.isOpen());
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), names);
    }

    void loadWhileTheServerIsOutOfReachKeepsTheDatesRows()
    {
        const QStringList shown = columnTexts(*m_window->DBGrid2, 0);
        QVERIFY(!shown.isEmpty());
        // The server stays out of reach until back() is called.
        testdb::ServerOutOfReach outage(m_app->data.ADO_DB, m_admin);
        m_window->Button8->click();
        // One error, titled Ошибка, for the failed reload; the grid keeps the rows it had for the
        // same date.
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(m_app->messages.errors[0].text.startsWith("Сервер базы данных недоступен."),
                 qPrintable(m_app->messages.errors[0].text));
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), shown);

        // Rows of another date must not stay under the new date.
        m_window->DateT->setDate(saturday);
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        QCOMPARE(m_app->messages.errors.size(), 2);
        QVERIFY(!m_app->data.Smena1.isOpen());
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 0);

        outage.back();
        // With the server back, Return on the same field loads Saturday without a new error.
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        QCOMPARE(m_app->messages.errors.size(), 2);
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), QStringList{"Иванов И.И."});
    }

    // Another system's person whose code is no number must not empty the
    // journal for every operator: the person simply matches no record.
    void personCodeThatIsNoNumberLeavesTheJournalWhole()
    {
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        const int rows = m_window->DBGrid2->model()->rowCount();
        QVERIFY(rows > 0);
        // A person marked as an employee whose s_code is not numeric.
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) "
                     "values (9, 'A-1', 'Без номера', true)");
        QTest::keyClick(m_window->DateT, Qt::Key_Return);
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_app->data.Smena1.isOpen());
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), rows);
        // The new person's name appears on no record.
        QVERIFY(!m_app->data.Smena1.locate("fio", QStringLiteral("Без номера")));
    }

    // Tabbing into the grid lands on the query's current row, marked and scrolled
    // into view, whatever the grid showed before.
    void focusFromTheKeyboardShowsTheCurrentRow()
    {
        // Sixty more shift 1 records give 63 rows, more than the viewport shows.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize, id_doc) "
                     "select 102, 1, 1, 12.5, n, 0, '2024-03-04', 1, 0, 1, "
                     "'2024-03-04 09:00', 'no', 0, 0 from generate_series(1, 60) n");
        m_window->Button8->click();
        QTableView* grid = m_window->DBGrid2;
        db::Query& query = m_app->data.Smena1;
        QCOMPARE(grid->model()->rowCount(), 63);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        const auto rowShown = [grid](int row) {
            return grid->currentIndex().row() == row &&
                   grid->selectionModel()->isRowSelected(row, {}) &&
                   grid->viewport()->rect().intersects(
                       grid->visualRect(grid->model()->index(row, 0)));
        };
        // Query rows count from 1, so row 50 of the query is grid row 49.
        QVERIFY(query.goToRow(50));
        m_window->DateT->setFocus(Qt::TabFocusReason);
        // Clearing the selection and scrolling to the top make the grid stop showing the current
        // row before focus arrives.
        grid->selectionModel()->clear();
        grid->scrollToTop();
        QVERIFY(!rowShown(49));
        m_window->DateT->setFocus(Qt::TabFocusReason);
        // Tab focus must select row 49 and scroll it into view, leaving the query on row 50.
        grid->setFocus(Qt::TabFocusReason);
        QVERIFY(grid->hasFocus());
        QCOMPARE(query.rowNumber(), 50);
        QVERIFY(rowShown(49));

        // Shift+Tab back into it does the same.
        m_window->Button1->setFocus(Qt::TabFocusReason);
        grid->selectionModel()->clear();
        grid->scrollToTop();
        grid->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(query.rowNumber(), 50);
        QVERIFY(rowShown(49));
        m_window->hide();
    }

    void f5Reloads()
    {
        // A key of the window, as the operator presses it: in the active window.
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(m_window->DBGrid2->model()->rowCount() > 0);
        // Every record is gone, and only a reload by F5 can show that.
        m_admin.exec("delete from accounts_dep.smena");
        QTest::keyClick(m_window->DBGrid2, Qt::Key_F5);
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 0);
        m_window->hide();
    }

    void windowCanBeResizedAndRemembersItsSize()
    {
        QTemporaryDir folder;
        // The window state goes to a file in a temporary folder, so the second window reads what
        // the first one left.
        m_app->context.config.windowStatePath = folder.filePath("windows.ini");
        {
            JournalWindow first(m_app->context);
            // The window can be maximized.
            QVERIFY(first.windowFlags() & Qt::WindowMaximizeButtonHint);
            first.show();
            first.resize(900, 520);
            QCOMPARE(first.size(), QSize(900, 520));
            first.hide();
        }
        // Built after the first window is gone, the second must open at the size the first was
        // given.
        JournalWindow second(m_app->context);
        QCOMPARE(second.size(), QSize(900, 520));
        // Clearing the path keeps later tests away from that file.
        m_app->context.config.windowStatePath.clear();
    }

    void shiftButtonsStayInPlaceWhenTheMarkMoves()
    {
        m_window->show();
        // Only the x positions are compared: the chosen button turns bold, and its neighbours must
        // not move.
        const auto positions = [this] {
            return QList<int>{m_window->RadioButton1->x(), m_window->RadioButton2->x(),
                              m_window->RadioButton3->x(), m_window->RadioButton4->x()};
        };
        const QList<int> before = positions();
        for (QRadioButton* shift :
             {m_window->RadioButton3, m_window->RadioButton4, m_window->RadioButton1}) {
            shift->click();
            // Lets the layout settle before the positions are read.
            QCoreApplication::processEvents();
            QCOMPARE(positions(), before);
        }
        m_window->hide();
    }

    void titleClicksSortEachShiftUntilTheNextReload()
    {
        auto* header = m_window->DBGrid2->horizontalHeader();
        const QStringList sqlOrder = columnTexts(*m_window->DBGrid2, 0);
        // Emitting sectionClicked directly stands for a title click.
        emit header->sectionClicked(0);
        // The first click on column 0 sorts by fio ascending, the second descending.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0),
                 (QStringList{"Иванов И.И.", "Петров П.П.", "Сидоров С.С."}));
        emit header->sectionClicked(0);
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0),
                 (QStringList{"Сидоров С.С.", "Петров П.П.", "Иванов И.И."}));
        emit header->sectionClicked(4); // "Цвет" does not sort
        // Column 4 leaves the sort text as fio DESC.
        QCOMPARE(m_app->data.Smena1.sort(), QStringLiteral("fio DESC"));

        // Another shift has its own sort; coming back finds this one kept.
        m_window->RadioButton2->click();
        // Each shift query keeps a sort of its own.
        QCOMPARE(m_app->data.Smena2.sort(), QString());
        m_window->RadioButton1->click();
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).first(), QStringLiteral("Сидоров С.С."));

        // A reload drops the sort, and the rows come back in the query's own order.
        m_window->Button8->click();
        QCOMPARE(m_app->data.Smena1.sort(), QString());
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0), sqlOrder);
    }

    void titlesRightOfTheHiddenColumnSortByTheirOwnFields()
    {
        auto* header = m_window->DBGrid2->horizontalHeader();
        // Grid columns 9 and 11 map to the query's columns 10 and 12, past the hidden column 9:
        // one sorts by ok, the other by id_doc then fio.
        emit header->sectionClicked(9); // "OK"
        QCOMPARE(m_app->data.Smena1.sort(), QStringLiteral("ok ASC"));
        emit header->sectionClicked(11); // "№ ЗВП"
        QCOMPARE(m_app->data.Smena1.sort(), QStringLiteral("id_doc DESC, fio ASC"));
    }

    void quantityAndKindSortByTheirValues()
    {
        auto* header = m_window->DBGrid2->horizontalHeader();
        emit header->sectionClicked(6); // first click on a fresh query: ascending
        // Ascending kol_vo: 1, 3 and 10 pieces.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0),
                 (QStringList{"Сидоров С.С.", "Иванов И.И.", "Петров П.П."}));
        emit header->sectionClicked(3); // previous order ascending: descending by naimen
        QCOMPARE(m_app->data.Smena1.sort(), QStringLiteral("naimen DESC"));
        // Descending by naimen puts the 101 record first.
        QCOMPARE(columnTexts(*m_window->DBGrid2, 0).first(), QStringLiteral("Иванов И.И."));
    }

    void exitClosesTheWindow()
    {
        m_window->show();
        QVERIFY(m_window->isVisible());
        // Esc on the window itself closes it, unlike Esc in the search field, which only empties
        // the search.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<JournalWindow> m_window;
};

QTEST_MAIN(TestJournalWindow)
#include "tst_JournalWindow.moc"
