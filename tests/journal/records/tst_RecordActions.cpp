/*
 * Drives the journal window's accept (Button5) and delete (Button3) buttons against a real
 * database, checking the smena rows, the h_tabel hour cells and the messages the window raised.
 * Before each test, init resets the schema and loads four records of 4 March 2024 for workers 101,
 * 102 and 103, with matching h_tabel cells. It then builds a TestApp, logs in, and opens and
 * activates a JournalWindow. Questions are answered from m_app->messages.answers in order, and the
 * errors and questions raised are recorded there for the checks. Outside changes go through
 * m_admin or a second connection, standing for another client.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "journal/JournalWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {
const QDate monday(2024, 3, 4);
}

// "Принять" and "Удалить" of the journal on real records.
class TestRecordActions : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        // Иванов: two open records of 8 and 3 hours, the second with materials;
        // Петров: accepted; Сидоров: an old "да" record with materials.
        m_admin.exec(
            "insert into accounts_dep.smena(id, w_id, i_id, o_id, cena, kol_vo, brak, data, "
            "smena, color, time, vvod, ok, prize) values "
            "(1, 101, 1, 1, 12.5, 10, 0, '2024-03-04', 1, 0, 8, now(), 'no', 0),"
            "(2, 101, 2, 2, 20, 3, 0, '2024-03-04', 1, 0, 3, now(), 'no', 0),"
            "(3, 102, 1, 1, 12.5, 1, 0, '2024-03-04', 1, 0, 5, now(), 'ok', 0),"
            "(4, 103, 1, 1, 12.5, 1, 0, '2024-03-04', 1, 0, 6, now(), 'да', 0)");
        m_admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use) "
                     "values (2, 1, 1.5), (4, 1, 2)");
        m_admin.exec("insert into accounts_dep.person_temp(id_smena, id_person) values (2, 3)");
        // The cells hold the hours of the fixture records per day. Worker 101 has d4 = 8 + 3 = 11
        // from records 1 and 2, and d5 = 7 with no record behind it; worker 103 has d4 = 6 from
        // record 4. The delete tests check these cells being recounted.
        m_admin.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d4, d5) values "
                     "(101, 1, 3, 2024, 11, 7), (103, 1, 3, 2024, 6, 0)");
        // TestApp is given Monday 10:00 as its time.
        m_app = std::make_unique<TestApp>(QDateTime(monday, QTime(10, 0)));
        m_app->logIn();
        m_window = std::make_unique<JournalWindow>(m_app->context);
        m_window->FormActivate();
    }
    void cleanup()
    {
        // The window is destroyed before the app because it was built from m_app->context.
        m_window.reset();
        m_app.reset();
    }

    void acceptOnAnEmptyListDoesNothing()
    {
        // Pressing Button5 after RadioButton3 must raise no error.
        m_window->RadioButton3->click();
        m_window->Button5->click();
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void acceptRefusesARecordWithoutMaterials()
    {
        // Record 1 has no smena_gds_use rows, so accepting it is refused with exactly one error
        // and its ok stays "no".
        selectRecord(1);
        m_window->Button5->click();
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(m_app->messages.errors[0].text, QStringLiteral("Не заведен расход ТМЦ!"));
        QCOMPARE(okOf(1), QStringLiteral("no"));
    }

    void acceptMarksTheRecordAndStaysOnItsRow()
    {
        selectRecord(2);
        // rowNumber is one-based: record 2 is the second row in the loaded order. The grid's
        // zero-based row index is rowNumber - 1, as checked at the end.
        const int row = query().rowNumber();
        QCOMPARE(row, 2);
        m_window->Button5->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(okOf(2), QStringLiteral("ok"));
        // After the accept, the cursor is back on the same row and that row already shows "ok".
        QCOMPARE(query().rowNumber(), row);
        QCOMPARE(query().text("ok"), QStringLiteral("ok"));
        QVERIFY(m_window->DBGrid2->selectionModel()->isRowSelected(row - 1, {}));
    }

    void oldDaRecordCanBeAcceptedAndDeleted()
    {
        // Record 4 carries 'да' in ok and has a material line, so the accept goes through.
        selectRecord(4);
        m_window->Button5->click();
        QCOMPARE(okOf(4), QStringLiteral("ok"));

        // The admin puts ok back to 'да' and Button8 is pressed before selecting again. The delete
        // that follows removes the record and drops d4 of worker 103 from 6 to 0.
        m_admin.exec("update accounts_dep.smena set ok = 'да' where id = 4");
        m_window->Button8->click();
        selectRecord(4);
        m_app->messages.answers = {true};
        m_window->Button3->click();
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 4"), 0);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 103"), 0);
    }

    void acceptedRecordIsLeftAloneSilently()
    {
        // Record 3 is already "ok": both buttons return with no error and no question, and the
        // record stays even though the answer queue holds a yes.
        selectRecord(3);
        m_app->messages.answers = {true};
        m_window->Button5->click();
        m_window->Button3->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        QVERIFY(m_app->messages.questions.isEmpty());
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 3"), 1);
    }

    void deleteAnsweredNoChangesNothing()
    {
        selectRecord(2);
        // The single answer is no: exactly one question is asked, and the record count of 4 and d4
        // of 11 stay unchanged.
        m_app->messages.answers = {false};
        m_window->Button3->click();
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_app->messages.questions[0].title, QStringLiteral("Удаление"));
        QCOMPARE(m_app->messages.questions[0].text, QStringLiteral("Удалить позицию из списка?"));
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena"), 4);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 11);
        QCOMPARE(query().integer("id"), 2); // the selection stays where it was
    }

    // The reload drops the grid's sort: the journal goes back to the accepted
    // record by its id, so a second press cannot accept another one.
    void acceptOnASortedJournalStaysOnTheAcceptedRecord()
    {
        // With id DESC the order is 4, 3, 2, 1, so record 2 is row 3. After the accept, the cursor
        // must still sit on id 2 and the grid's current row must match it.
        query().setSort("id DESC");
        selectRecord(2);
        QCOMPARE(query().rowNumber(), 3);
        m_window->Button5->click();
        QVERIFY(m_app->messages.errors.isEmpty());
        QCOMPARE(okOf(2), QStringLiteral("ok"));
        QCOMPARE(query().integer("id"), 2);
        QCOMPARE(m_window->DBGrid2->currentIndex().row(), query().rowNumber() - 1);
    }

    void deletingOneOfTwoThenTheLastRecountsTheDay()
    {
        selectRecord(2);
        // Two yes answers, one for each of the two deletes below.
        m_app->messages.answers = {true, true};
        m_window->Button3->click();
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 2"), 0);
        // Removing record 2's 3 hours leaves 8 in d4 of worker 101.
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 8);
        // The record's material and brigade rows go with it.
        QCOMPARE(
            m_admin.count("select count(*) from accounts_dep.smena_gds_use where id_smena = 2"), 0);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.person_temp where id_smena = 2"),
                 0);

        // Deleting the day's last record sets d4 to 0, leaves d5 at 7 and keeps the h_tabel row
        // itself.
        selectRecord(1);
        m_window->Button3->click();
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 0);
        QCOMPARE(m_admin.count("select d5 from accounts_dep.h_tabel where w_id = 101"), 7);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.h_tabel where w_id = 101"), 1);
    }

    void recordAcceptedElsewhereAfterLoadingIsNotDeleted()
    {
        selectRecord(1);
        QCOMPARE(query().text("ok"), QStringLiteral("no"));
        // Another operator accepts the record meanwhile, on his own connection.
        db::Connection other;
        testdb::openAs(other, testdb::sysParams());
        // smena__accept_row runs with id 1 on the other session before the delete, while the
        // window still shows "no" for that record.
        db::Query accept(other, "select accounts_dep.smena__accept_row(:id)");
        accept.setParam("id", 1);
        accept.open();

        m_app->messages.answers = {true};
        m_window->Button3->click();
        // The question is still asked, but the delete writes nothing: the record and d4 of 11
        // remain, and the window's query now shows record 1 as "ok" without an error.
        QCOMPARE(m_app->messages.questions.size(), 1);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 1"), 1);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 11);
        QVERIFY(query().locate("id", 1));
        QCOMPARE(query().text("ok"), QStringLiteral("ok"));
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void recordRemovedElsewhereStillRecountsTheDay()
    {
        selectRecord(2);
        // The admin deletes the row before the press, yet the window's delete still recounts d4
        // from 11 to 8 and raises no error.
        m_admin.exec("delete from accounts_dep.smena where id = 2"); // another client
        m_app->messages.answers = {true};
        m_window->Button3->click();
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 8);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void deleteRecountsTheRecordsOwnDay()
    {
        // A date typed without Enter, or a turn of the wheel, changes the field
        // only: the deleted record's own day is the one recounted.
        selectRecord(2);
        // The date field moves to Tuesday, but the recount still lowers Monday's d4 from 11 to 8
        // and leaves d5 at 7.
        m_window->DateT->setDate(monday.addDays(1));
        m_app->messages.answers = {true};
        m_window->Button3->click();
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 8);
        QCOMPARE(m_admin.count("select d5 from accounts_dep.h_tabel where w_id = 101"), 7);
    }

    // A recount that fails takes the delete back with it: the cell never keeps
    // the hours of a record that is gone.
    void failedRecountKeepsTheRecord()
    {
        // The function lives in the admin session's temporary schema. The trigger makes every
        // update of h_tabel raise, so the recount after the delete fails.
        m_admin.exec("create function pg_temp.refuse() returns trigger language plpgsql as "
                     "$$ begin raise exception 'табель недоступен'; end $$");
        m_admin.exec("create trigger refuse before update on accounts_dep.h_tabel "
                     "for each row execute function pg_temp.refuse()");
        selectRecord(2);
        m_app->messages.answers = {true};
        m_window->Button3->click();
        // The trigger is dropped before the checks, because a failing QCOMPARE returns from the
        // test and would skip the drop.
        m_admin.exec("drop trigger refuse on accounts_dep.h_tabel");
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 2"), 1);
        // One error, record 2 still present and d4 still 11: the delete was undone together with
        // the failed recount.
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 11);
    }

    // Another operator's unit of work holds the record: the delete gives up
    // after the session's lock wait instead of freezing the window, says so in
    // one line, and deletes nothing; once he is done it goes through.
    void deleteOfARecordAnotherOperatorHoldsWritesNothing()
    {
        // The app's session waits at most 300 ms for a lock, and Button8 is pressed after the
        // reconnect before a record is selected.
        m_app->reconnectWithLockTimeout(300);
        m_window->Button8->click();
        selectRecord(2);
        testdb::Admin other;
        {
            db::Transaction held(other.connection);
            // The for update select locks record 2 on the other session while held is in scope;
            // commit is never called on it.
            other.scalar("select id from accounts_dep.smena where id = 2 for update");
            m_app->messages.answers = {true};
            QElapsedTimer waited;
            waited.start();
            m_window->Button3->click();
            // The press must return within 3000 ms, ten times the lock wait; the elapsed time is
            // printed on failure.
            QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
        }
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Данные заняты другим оператором, повторите действие."));
        // The record, its material line and d4 of 11 are all unchanged after the refusal.
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 2"), 1);
        QCOMPARE(
            m_admin.count("select count(*) from accounts_dep.smena_gds_use where id_smena = 2"), 1);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 11);

        selectRecord(2);
        m_app->messages.answers = {true};
        m_window->Button3->click();
        // The error count stays at 1, so the retry after the other unit of work ended raised
        // nothing new, deleted the record and set d4 to 8.
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_admin.count("select count(*) from accounts_dep.smena where id = 2"), 0);
        QCOMPARE(m_admin.count("select d4 from accounts_dep.h_tabel where w_id = 101"), 8);
    }

    void dayOffMarkShowsItsState()
    {
        // CBox1 starts unchecked. Checking it turns the text bold on a red (255, 0, 0) background,
        // and unchecking takes both back.
        QVERIFY(!m_window->CBox1->isChecked());
        m_window->CBox1->click();
        QVERIFY(m_window->CBox1->font().bold());
        QCOMPARE(m_window->CBox1->palette().color(QPalette::Window), QColor(255, 0, 0));
        m_window->CBox1->click();
        QVERIFY(!m_window->CBox1->font().bold());
        QVERIFY(m_window->CBox1->palette().color(QPalette::Window) != QColor(255, 0, 0));
    }

private:
    db::Query& query() { return m_window->CurrentShiftQuery(); }
    void selectRecord(int id)
    {
        // On failure these checks return from this helper only; the calling test is marked failed
        // but keeps running.
        QVERIFY(query().locate("id", id));
        // The grid's zero-based current row must follow the query's one-based row number.
        QCOMPARE(m_window->DBGrid2->currentIndex().row(), query().rowNumber() - 1);
    }
    QString okOf(int id)
    {
        // Reads ok straight from the table through the admin session, not from the window's loaded
        // rows.
        return m_admin
            .scalar(QStringLiteral("select ok from accounts_dep.smena where id=%1").arg(id))
            .toString();
    }

    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<JournalWindow> m_window;
};

QTEST_MAIN(TestRecordActions)
#include "tst_RecordActions.moc"
