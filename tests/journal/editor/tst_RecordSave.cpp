/*
 * Drives the journal's record editor through an EditorHarness that is rebuilt for each test, and
 * checks what a save writes to accounts_dep.smena and to the h_tabel timesheet, what the editor's
 * widgets show afterwards, and what it refuses. A save is triggered by Button1 or by Enter in a
 * field. Tests seed rows with addRecord or admin SQL, then open the editor with fillNew for a new
 * record or prepareChange for a stored one, and press the button. Expected outcomes are checked
 * through the captured error texts and row counts read by SQL. Other operators are played by admin
 * statements, by a second connection holding a row lock, or by a second TestApp.
 */
#include "EditorFixture.h"
#include "db/Command.h"
#include "db/Transaction.h"
#include "layouts/QueryText.h"
#include "period/PeriodQuery.h"
#include "records/RecordStore.h"
#include "timesheet/TimesheetStore.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace {
// The refusal every test expects when a required field is blank or no requisition line is chosen.
const QString incomplete = "Все поля должны быть заполнены!";
// The refusal expected when a record the editor opened was accepted on the server before the save.
const QString acceptedMeanwhile =
    "Позиция уже принята или удалена другим оператором. Изменения не сохранены!";
} // namespace

class TestRecordSave : public QObject {
    Q_OBJECT
private slots:
    // A fresh harness per test, so no widget state, captured message or seeded row carries over
    // into the next test.
    void init() { m_h = std::make_unique<EditorHarness>(); }
    // The harness is destroyed before the next init builds a new one.
    void cleanup() { m_h.reset(); }

    void firstSaveWritesTheRecordAndItsDay()
    {
        // Day first or month first, the server reads the dates as they were meant.
        db::Command(m_h->app.data.ADO_DB, "set datestyle to 'SQL, MDY'").execute();
        // As the assertions below read them back, this fills requisition line "1.", operation 1,
        // quantity 2,5 with a comma decimal, and 8 hours.
        m_h->fillNew("1.", 1, "2,5", "8");
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        // A new record has RecordId 0 until the insert returns its key.
        const int id = m_h->editor->RecordId;
        QVERIFY(id > 0);
        // The row must carry the editor's key and every column the save fills: the shift-1 rate
        // 12.5, zero rejects and colour, 'no' in ok, the requisition and its line, and the entry
        // date equal to the record's day.
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "w_id = 102 and i_id = 1 and o_id = 1 and cena = 12.5 and "
                                    "kol_vo = 2.5 and brak = 0 and data = '2024-03-04' and "
                                    "smena = 1 and time = 8 and ok = 'no' and id_doc = 1 and "
                                    "id_doc_item = 100 and vvod = '2024-03-04' and color = 0")
                                .arg(id)),
                 1);
        // count returns the single value of the query, here the day-4 cell of the worker's shift-1
        // month, which must hold the record's 8 hours.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102 and smena = 1 "
                            "and month = 3 and year = 2024"),
                 8);
        // The journal shows it, and the editor locks the header and opens the lower areas.
        QCOMPARE(m_h->app.data.Smena1.integer("id"), id);
        QCOMPARE(m_h->editor->Label10->text(), QString::number(id));
        QVERIFY(!m_h->editor->GroupBox1->isEnabled());
        QVERIFY(!m_h->editor->Button1->isEnabled());
        // Every widget of the lower areas must be enabled after the first save; QVERIFY2 prints
        // the objectName of the one that is not.
        for (QWidget* w : {static_cast<QWidget*>(m_h->editor->DBGrid1),
                           static_cast<QWidget*>(m_h->editor->Button5),
                           static_cast<QWidget*>(m_h->editor->Button6),
                           static_cast<QWidget*>(m_h->editor->DBGrid2),
                           static_cast<QWidget*>(m_h->editor->Button7),
                           static_cast<QWidget*>(m_h->editor->Button8),
                           static_cast<QWidget*>(m_h->editor->Button9)})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    }

    void secondRecordOfTheDayAddsItsHours()
    {
        // The tuple's columns, as the other tests read them back, are w_id, i_id, o_id, cena,
        // kol_vo, brak, data, smena, color, time, vvod, ok, prize, id_doc and id_doc_item; this
        // one books 5 hours on the same day and shift.
        m_h->addRecord("(102, 1, 1, 12.5, 3, 0, '2024-03-04', 1, 0, 5, '2024-03-04', 'no', 0, "
                       "1, 100)");
        // fillNew's defaults add 8 hours (failedSaveLeavesNothingAndTheEditorAsItWas reads 8
        // back), so the cell must read 5 + 8 = 13, not be overwritten with 8.
        m_h->fillNew();
        m_h->editor->Button1->click();
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102"), 13);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 2);
    }

    void rateInTheRecord_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<double>("rate");
        // Operation 3 has a list price of 10, so the rows expect factors 1 for shift 1, 2.4 for
        // shift 3 on a day off, and 1.5 for overtime (shift 4).
        QTest::newRow("shift 1") << 1 << false << 10.0;
        QTest::newRow("shift 3 on a day off") << 3 << true << 24.0;
        QTest::newRow("overtime") << 4 << false << 15.0;
    }
    void rateInTheRecord()
    {
        QFETCH(int, shift);
        QFETCH(bool, dayOff);
        QFETCH(double, rate);
        // The journal's shift and its day-off checkbox are set before the editor is filled; the
        // rate the save writes follows from them.
        m_h->journal->ShowShift(shift);
        m_h->journal->CBox1->setChecked(dayOff);
        m_h->fillNew("1.", 3);
        m_h->editor->Button1->click();
        QCOMPARE(m_h->admin.scalar("select cena from accounts_dep.smena").toDouble(), rate);
        // count reads back the smena column, which must equal the journal's shift.
        QCOMPARE(m_h->count("select smena from accounts_dep.smena"), shift);
    }

    void changedRecordKeepsItsStoredRate()
    {
        // Saved in shift 3 from a list price of 10: its rate 12 carries the factor.
        m_h->addRecord("(102, 1, 3, 12, 4, 0, '2024-03-04', 3, 0, 8, '2024-03-04', 'no', 0, 1, "
                       "100)");
        m_h->journal->ShowShift(3);
        QVERIFY(m_h->editor->prepareChange());
        // The editor shows the stored rate 12, not the list price of 10.
        QCOMPARE(m_h->editor->Edit8->text(), QStringLiteral("12"));
        m_h->editor->Button1->click();
        // Two presses in one opening: if the shift factor were applied to the shown rate, the
        // first press would write 14.4 and the second 17.28, instead of 12 both times.
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->admin.scalar("select cena from accounts_dep.smena").toDouble(), 12.0);
        // Picking the operation again brings its list price, and the factor with it.
        m_h->pickOperation(3);
        // The freshly picked list price 10 times the shift-3 factor 1.2 gives 12 again.
        m_h->editor->Button1->click();
        QCOMPARE(m_h->admin.scalar("select cena from accounts_dep.smena").toDouble(), 12.0);
        // Marking the day off while in shift 3 takes the rate to 24, twice the list-price rate of
        // 12.
        m_h->journal->CBox1->setChecked(true);
        m_h->editor->Button1->click();
        QCOMPARE(m_h->admin.scalar("select cena from accounts_dep.smena").toDouble(), 24.0);
    }

    // The editor shows neither colour nor bonus: correcting the quantity of a
    // record entered elsewhere with both keeps them, and the worker keeps his
    // bonus in "Детальный отчет по рабочим", now on the corrected amount.
    void changeKeepsColourAndBonus()
    {
        // Seeded with colour 7035 and prize 10, neither of which the editor displays; 4 pieces
        // become 8 below.
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 7035, 6, '2024-03-04', 'no', "
                       "10, 1, 100)");
        QVERIFY(m_h->editor->prepareChange());
        m_h->editor->Edit3->setText("8");
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena where id = 1 and "
                            "kol_vo = 8 and color = 7035 and prize = 10"),
                 1);

        // Runs the report's own SQL from the layouts on the application's connection, over a
        // one-month period with the last argument 0.
        db::Query report(m_h->app.data.ADO_DB, QString::fromUtf8(layouts::sql::WorkerDetail));
        report_period::applyTo(report, {QDate(2024, 3, 1), QDate(2024, 4, 1)}, 0);
        report.open();
        QCOMPARE(report.rowCount(), 1);
        QCOMPARE(report.text("fio"), QStringLiteral("Петров П.П."));
        QCOMPARE(report.integer("color"), 7035);
        QCOMPARE(report.number("s_prize"), 10.0); // 10 % of 8 × 12.5
    }

    void changeRewritesTheSameRecordAndKeepsTheRow()
    {
        // Row 2 of the journal is the second record: 1 reject and an entry date three days before
        // the record's day.
        m_h->addRecord("(101, 1, 1, 12.5, 3, 0, '2024-03-04', 1, 0, 5, '2024-03-04', 'no', 0, "
                       "1, 100),(102, 1, 1, 12.5, 4, 1, '2024-03-04', 1, 0, 6, '2024-03-01', "
                       "'no', 0, 1, 100)");
        db::Query& journal = m_h->app.data.Smena1;
        // Journal rows count from 1; the id is read before the change so the test can follow the
        // record afterwards.
        QVERIFY(journal.goToRow(2));
        const int id = journal.integer("id");
        QVERIFY(m_h->editor->prepareChange());
        m_h->editor->Edit3->setText("7");
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        // A change updates in place: RecordId keeps the stored key, and no second row appears.
        QCOMPARE(m_h->editor->RecordId, id);
        QCOMPARE(m_h->count(QString("select kol_vo from accounts_dep.smena where id = %1").arg(id)),
                 7);
        // The change rewrites the entry date to the editor's day, while the rejects and the 'no'
        // in ok stay as stored.
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "vvod = '2024-03-04' and brak = 1 and ok = 'no'")
                                .arg(id)),
                 1);
        // The journal reloads but stays on the same row number.
        QCOMPARE(journal.rowNumber(), 2);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 2);
        // The header stays open for the next press.
        QVERIFY(m_h->editor->GroupBox1->isEnabled());
        QVERIFY(m_h->editor->Button1->isEnabled());
    }

    void changeOnASortedJournalReturnsToTheChangedRecord()
    {
        m_h->addRecord("(101, 1, 1, 12.5, 3, 0, '2024-03-04', 1, 0, 5, '2024-03-04', 'no', 0, "
                       "1, 100),(102, 1, 1, 12.5, 4, 1, '2024-03-04', 1, 0, 6, '2024-03-01', "
                       "'no', 0, 1, 100)");
        db::Query& journal = m_h->app.data.Smena1;
        QVERIFY(journal.goToRow(2));
        const int id = journal.integer("id");
        // Sorting by id descending moves the chosen record from row 2 to row 1 before the editor
        // opens it.
        journal.setSort("id DESC");
        QCOMPARE(journal.rowNumber(), 1);
        QVERIFY(m_h->editor->prepareChange());
        m_h->editor->Edit3->setText("7");
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(journal.integer("id"), id); // the reload put it back on row 2
    }

    // Sorted, changed, closed through the windows: the journal stands on the
    // changed record, not on the row number it had before the reload.
    void closingTheEditorReturnsToTheChangedRecord()
    {
        // Three records, so that the descending sort gives a row order that differs from the
        // insert order.
        m_h->addRecord("(101, 1, 1, 12.5, 3, 0, '2024-03-04', 1, 0, 5, '2024-03-04', 'no', 0, "
                       "1, 100),(102, 1, 1, 12.5, 4, 1, '2024-03-04', 1, 0, 6, '2024-03-01', "
                       "'no', 0, 1, 100),(103, 1, 1, 12.5, 5, 1, '2024-03-04', 1, 0, 6, "
                       "'2024-03-01', 'no', 0, 1, 100)");
        db::Query& journal = m_h->app.data.Smena1;
        // After the sort, row 1 holds the largest id; that record is the one changed below.
        journal.setSort("id DESC");
        QVERIFY(journal.goToRow(1));
        const int id = journal.integer("id");
        // whileModal takes the editor, the steps to run while it is open, and the call that opens
        // it; openChange opens the editor for the journal's current record.
        whileModal(
            *m_h->editor,
            [&] {
                m_h->editor->Edit3->setText("7");
                m_h->editor->Button1->click();
                // Button2 ends the editing; the checks below run once openChange has returned.
                m_h->editor->Button2->click();
            },
            [&] { m_h->editor->openChange(); });
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(
            m_h->count("select kol_vo from accounts_dep.smena where id = " + QString::number(id)),
            7);
        // The journal is found on the changed record's id, not on whatever the first row holds
        // after the reload.
        QCOMPARE(journal.integer("id"), id);

        // A view ends on the viewed record as well.
        QVERIFY(journal.goToRow(2));
        const int viewed = journal.integer("id");
        // The sort is set again after goToRow(2), which reorders the rows, so locate has to find
        // the viewed record by its id.
        journal.setSort("id DESC");
        QVERIFY(journal.locate("id", viewed));
        whileModal(
            *m_h->editor, [&] { m_h->editor->Button2->click(); }, [&] { m_h->editor->openView(); });
        QCOMPARE(journal.integer("id"), viewed);
    }

    // Whatever got into a number field, the save refuses a negative or absurd
    // value in words that name the field, and writes nothing.
    void numberFieldsAreCheckedAtSaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // The limits these rows expect are: rejects, hours and quantity at least 0; hours at most
        // 1000; rejects at most 1000000.
        QTest::newRow("negative rejects") << "Edit4"
                                          << "-5"
                                          << "Поле «Брак» не может быть отрицательным!";
        QTest::newRow("negative hours") << "Edit6"
                                        << "-8"
                                        << "Поле «Время» не может быть отрицательным!";
        QTest::newRow("absurd hours") << "Edit6"
                                      << "2400"
                                      << "Поле «Время» не может быть больше 1000!";
        QTest::newRow("negative quantity") << "Edit3"
                                           << "-2,5"
                                           << "Поле «Кол-во» не может быть отрицательным!";
        // "1e9" is refused by the number parse itself, with a message quoting the text and the
        // field, not by the range check.
        QTest::newRow("absurd quantity") << "Edit3"
                                         << "1e9"
                                         << "\"1e9\" не является числом (Кол-во)";
        QTest::newRow("absurd rejects") << "Edit4"
                                        << "99999999999"
                                        << "Поле «Брак» не может быть больше 1000000!";
    }
    void numberFieldsAreCheckedAtSaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        m_h->fillNew();
        // The edit is found by its objectName, so one data table can target any number field.
        m_h->editor->findChild<QLineEdit*>(field)->setText(text);
        m_h->editor->Button1->click();
        // Exactly one message is raised, no table row is written, and RecordId stays 0, so the
        // editor still treats the record as new.
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, refusal);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 0);
        QCOMPARE(m_h->editor->RecordId, 0);
    }

    // The record is written, and what fails afterwards does not make it look
    // unsaved: an operator would enter it again.
    void failureAfterTheInsertShowsTheRecordSaved()
    {
        m_h->fillNew();
        // Renaming the view makes a step that runs after the insert fail; the view is renamed back
        // at once, so later statements and tests find it.
        m_h->admin.exec("alter view accounts_dep.v_cmn_gds_in rename to v_cmn_gds_in_away");
        m_h->editor->Button1->click();
        m_h->admin.exec("alter view accounts_dep.v_cmn_gds_in_away rename to v_cmn_gds_in");
        // The table starts empty, so max(id) is the key of the one inserted row.
        const int id = m_h->count("select max(id) from accounts_dep.smena");
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
        QCOMPARE(m_h->editor->RecordId, id);
        QCOMPARE(m_h->editor->Label10->text(), QString::number(id));
        // The editor is locked and the lower areas open, just as after a clean save.
        QVERIFY(!m_h->editor->GroupBox1->isEnabled());
        QVERIFY(!m_h->editor->Button1->isEnabled());
        QVERIFY(m_h->editor->Button5->isEnabled());
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        // The one message must begin with the record's number followed by the server's failure
        // text; QVERIFY2 prints the whole text when it does not.
        QVERIFY2(m_h->app.messages.errors[0].text.startsWith(
                     QStringLiteral("Позиция записана под номером %1, но после записи "
                                    "произошла ошибка:\n")
                         .arg(id)),
                 qPrintable(m_h->app.messages.errors[0].text));
    }

    void recordAcceptedMeanwhileIsNotChanged()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, "
                       "1, 100)");
        QVERIFY(m_h->editor->prepareChange());
        // The row is accepted on the server after the editor has read it, and before the new
        // quantity and hours are saved.
        m_h->admin.exec("select accounts_dep.smena__accept_row(1)"); // another operator
        m_h->editor->Edit3->setText("9");
        m_h->editor->Edit6->setText("11");
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, acceptedMeanwhile);
        // The quantity stays at the seeded 4, and no timesheet cell is written for the refused
        // change.
        QCOMPARE(m_h->count("select kol_vo from accounts_dep.smena where id = 1"), 4);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.h_tabel"), 0);
    }

    // Another operator changed the record after the editor showed it: the
    // save would put back what he wrote (a divided output counted twice),
    // so nothing is written. A column the save does not rewrite is no matter.
    void recordChangedMeanwhileIsNotOverwritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saved");
        // kol_vo = 2 is what a division leaves in the record, so saving the editor's 4 would count
        // the divided output twice.
        QTest::newRow("quantity, as a division leaves it") << "kol_vo = 2" << false;
        QTest::newRow("worker") << "w_id = 101" << false;
        QTest::newRow("hours") << "time = 3" << false;
        QTest::newRow("rate") << "cena = 12.75" << false;
        QTest::newRow("date") << "data = '2024-03-05'" << false;
        QTest::newRow("requisition line") << "id_doc_item = 101" << false;
        // prize is not among the columns the save rewrites, so this row expects the save to
        // succeed.
        QTest::newRow("a column the save leaves alone") << "prize = 5" << true;
    }
    void recordChangedMeanwhileIsNotOverwritten()
    {
        QFETCH(QString, change);
        QFETCH(bool, saved);
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, "
                       "1, 100)");
        QVERIFY(m_h->editor->prepareChange());
        m_h->admin.exec("update accounts_dep.smena set " + change +
                        " where id = 1"); // another operator
        // Only the hours are edited; saved tells whether 7 must reach the row.
        m_h->editor->Edit6->setText("7");
        m_h->editor->Button1->click();
        // The hours read 7 exactly when the save went through.
        QCOMPARE(m_h->count("select time from accounts_dep.smena where id = 1") == 7, saved);
        if (saved) {
            QVERIFY(m_h->app.messages.errors.isEmpty());
            return;
        }
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text,
                 QStringLiteral("Позиция изменена другим оператором. Изменения не сохранены! "
                                "Откройте её заново."));
        // A refused save leaves the timesheet empty.
        QCOMPARE(m_h->count("select count(*) from accounts_dep.h_tabel"), 0);
    }

    // Another operator's unit of work holds the record: the save gives up after
    // the session's lock wait instead of freezing the window, says so in one
    // line and writes nothing; once he is done it goes through.
    void changeOfARecordAnotherOperatorHoldsWritesNothing()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, "
                       "1, 100)");
        // The application is reconnected with a short lock wait, so a blocked statement fails
        // instead of hanging the test.
        m_h->app.reconnectWithLockTimeout(300);
        QVERIFY(m_h->editor->prepareChange());
        m_h->editor->Edit6->setText("7");
        testdb::Admin other;
        {
            // The transaction lives until the closing brace, so the row stays locked for the whole
            // press of Button1.
            db::Transaction held(other.connection);
            // select … for update takes the row lock that the save's update must wait for.
            other.scalar("select id from accounts_dep.smena where id = 1 for update");
            QElapsedTimer waited;
            waited.start();
            m_h->editor->Button1->click();
            // The press must return well inside 3000 ms; QVERIFY2 prints the measured time.
            QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
        }
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text,
                 QStringLiteral("Данные заняты другим оператором, повторите действие."));
        // The hours keep the seeded 6, and the timesheet stays empty.
        QCOMPARE(m_h->count("select time from accounts_dep.smena where id = 1"), 6);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.h_tabel"), 0);

        // With the other transaction gone, the same press goes through; the message count stays at
        // 1, so no new error was raised.
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->count("select time from accounts_dep.smena where id = 1"), 7);
        // The day-4 cell takes the new 7 hours.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102"), 7);
    }

    // The editor's own save is what it saw next: a second save goes through.
    void secondSaveInTheSameOpeningGoesThrough()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, "
                       "1, 100)");
        QVERIFY(m_h->editor->prepareChange());
        // First save changes the quantity; the second changes the hours. The editor must treat its
        // own first write as the version it last saw.
        m_h->editor->Edit3->setText("5,5");
        m_h->editor->Button1->click();
        m_h->editor->Edit6->setText("7");
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count("select time from accounts_dep.smena where id = 1"), 7);
        QCOMPARE(m_h->admin.scalar("select kol_vo from accounts_dep.smena where id = 1").toDouble(),
                 5.5);
    }

    void failedSaveLeavesNothingAndTheEditorAsItWas()
    {
        // The function lives in pg_temp, so it belongs to the admin session and disappears with
        // it.
        m_h->admin.exec("create function pg_temp.refuse() returns trigger language plpgsql as "
                        "$$ begin raise exception 'табель недоступен'; end $$");
        // Every timesheet write raises, so the save fails after the record insert; the insert must
        // be undone with it.
        m_h->admin.exec("create trigger refuse before insert or update on accounts_dep.h_tabel "
                        "for each row execute function pg_temp.refuse()");
        m_h->fillNew();
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QVERIFY(m_h->app.messages.errors[0].text.contains("табель недоступен"));
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 0);
        // The editor is left as before the press: no key, empty number label, header open, lower
        // areas still closed.
        QCOMPARE(m_h->editor->RecordId, 0);
        QVERIFY(m_h->editor->Label10->text().isEmpty());
        QVERIFY(m_h->editor->GroupBox1->isEnabled());
        QVERIFY(m_h->editor->Button1->isEnabled());
        QVERIFY(!m_h->editor->Button5->isEnabled());

        // With the trigger dropped, pressing again in the same editor writes the record and its 8
        // hours.
        m_h->admin.exec("drop trigger refuse on accounts_dep.h_tabel");
        m_h->editor->Button1->click();
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102"), 8);
    }

    void movedRecordRecountsTheDayItLeft()
    {
        // Two records on one day, with 6 and 2 hours; the seeded timesheet cell holds their total
        // of 8.
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, "
                       "1, 100),(102, 1, 1, 12.5, 1, 0, '2024-03-04', 1, 0, 2, '2024-03-04', "
                       "'no', 0, 1, 100)");
        m_h->admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4) values "
                        "(102, 1, 3, 2024, 8)");
        // The 6-hour record is opened for change.
        QVERIFY(m_h->app.data.Smena1.locate("id", 1));
        QVERIFY(m_h->editor->prepareChange());
        // The record is moved to another worker, operation 1 and the next day.
        m_h->pickWorker(*m_h->editor->Button3, 103);
        m_h->pickOperation(1);
        m_h->editor->DTimeP->setDate(QDate(2024, 3, 5));
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        // The day it left is recounted from what remains (8 − 6 = 2), and the new worker's day-5
        // cell gets the 6 hours.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102"), 2);
        QCOMPARE(m_h->count("select d5 from accounts_dep.h_tabel where w_id = 103"), 6);
    }

    void incompleteRecordIsRefused_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::newRow("worker") << "Edit1";
        QTest::newRow("operation") << "Edit2";
        QTest::newRow("quantity") << "Edit3";
        QTest::newRow("rejects") << "Edit4";
        QTest::newRow("hours") << "Edit6";
    }
    void incompleteRecordIsRefused()
    {
        QFETCH(QString, emptied);
        m_h->fillNew();
        // Two spaces count as empty, so trimming happens before the completeness check.
        m_h->editor->findChild<QLineEdit*>(emptied)->setText("  ");
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, incomplete);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 0);
    }

    void recordWithoutLineIsRefused()
    {
        m_h->fillNew();
        // Choosing another requisition leaves no line chosen, while the worker and the operation
        // text are still filled in.
        EditorHarness::choose(*m_h->editor->LCB_id_doc, "Заявка № 103/24");
        m_h->pickWorker(*m_h->editor->Button3, 102);
        m_h->editor->Edit2->setText("КП-120; Резка; Готовая продукция");
        m_h->editor->Button1->click();
        // value(0) returns an empty message when there is none, so a missing refusal fails the
        // comparison instead of indexing past the end.
        QCOMPARE(m_h->app.messages.errors.value(0).text, incomplete);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 0);
    }

    void quantityAgainstTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rejects");
        QTest::addColumn<QString>("refusal");
        // Line "1." caps the quantity at 10; line "2." sets no cap. The last row puts 4 rejects on
        // 3 pieces.
        QTest::newRow("over 10") << "1."
                                 << "10,5"
                                 << "0"
                                 << "Количество изделий не может быть больше требуемого!";
        QTest::newRow("exactly 10") << "1."
                                    << "10"
                                    << "0"
                                    << "";
        QTest::newRow("no limit") << "2."
                                  << "100000"
                                  << "0"
                                  << "";
        QTest::newRow("rejects above the quantity")
            << "2."
            << "3"
            << "4"
            << "Брак не может быть больше количества изделий!";
    }
    void quantityAgainstTheLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, quantity);
        QFETCH(QString, rejects);
        QFETCH(QString, refusal);
        // Line "1." is used with operation 1 and line "2." with operation 2.
        m_h->fillNew(line, line == "1." ? 1 : 2, quantity);
        m_h->editor->Edit4->setText(rejects);
        m_h->editor->Button1->click();
        // An empty refusal means no message is expected, since value(0) then gives empty text; the
        // row count must then be 1.
        QCOMPARE(m_h->app.messages.errors.value(0).text, refusal);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), refusal.isEmpty() ? 1 : 0);
    }

    void malformedQuantityWritesNothing()
    {
        // A text with two decimal commas is not a number; one message, nothing written.
        m_h->fillNew("1.", 1, "1,2,3");
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 0);
    }

    void recordOfAnotherDayIsNotInTheJournal()
    {
        m_h->fillNew();
        // The record's day differs from the day the journal shows.
        m_h->editor->DTimeP->setDate(QDate(2024, 3, 1));
        m_h->editor->Button1->click();
        // The save still assigns a key and shows it, but the journal stays empty.
        QVERIFY(m_h->editor->RecordId > 0);
        QCOMPARE(m_h->editor->Label10->text(), QString::number(m_h->editor->RecordId));
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena where data = '2024-03-01'"),
                 1);
        QVERIFY(m_h->app.data.Smena1.isEmpty());
    }

    void insertTakesTheKeyOfItsOwnRow()
    {
        // Another client's row holds a larger key than the one this insert gets.
        m_h->addRecord("(101, 1, 1, 12.5, 3, 0, '2024-03-04', 1, 0, 5, '2024-03-04', 'no', 0, "
                       "1, 100)");
        // Key 500 is written explicitly, above anything the table's own key source has handed out
        // yet.
        m_h->admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, data, "
                        "smena, ok) values (500, 103, 1, 1, 1, 1, '2024-03-04', 1, 'no')");
        m_h->fillNew();
        m_h->editor->Button1->click();
        const int id = m_h->editor->RecordId;
        // The editor's key is that of the row it inserted, not the table's largest key.
        QVERIFY(id != 500);
        QCOMPARE(m_h->count(QString("select w_id from accounts_dep.smena where id = %1").arg(id)),
                 102);

        // A second editor on its own connection gets the key of its own row.
        TestApp other;
        other.logIn();
        TimesheetStore timesheet(other.data);
        RecordStore store(other.data, timesheet);
        RecordValues values;
        values.w_id = 104;
        values.i_id = 1;
        values.o_id = 1;
        // Only the fields this insert needs are set: worker, product, operation, the day and
        // today.
        values.date = values.today = EditorHarness::monday;
        const int otherId = store.insert(values);
        QVERIFY(otherId != id);
        QCOMPARE(
            m_h->count(QString("select w_id from accounts_dep.smena where id = %1").arg(otherId)),
            104);
    }

    void enterInAFieldSaves()
    {
        m_h->fillNew();
        // The editor is shown, so that focus and the key event reach Edit3.
        m_h->editor->show();
        m_h->editor->Edit3->setFocus();
        // Return in a field must trigger the same save as Button1.
        QTest::keyClick(m_h->editor->Edit3, Qt::Key_Return);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
        m_h->editor->hide();
    }

private:
    // Owned here; reset in cleanup and rebuilt in init.
    std::unique_ptr<EditorHarness> m_h;
};

// Generates main(), which runs every private slot of TestRecordSave, each between init and
// cleanup.
QTEST_MAIN(TestRecordSave)
#include "tst_RecordSave.moc"
