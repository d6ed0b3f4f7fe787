/*
 * Each data row puts one record dated recordDate into the database, shows that day in the journal,
 * and opens the record for change. Only after that is February closed, so the closure arrives
 * after the editor has read the record. The save then changes the quantity and moves the date to
 * savedDate. The row expects exactly one error with its own text, a database snapshot equal to the
 * one taken after the closure, and no timesheet rows.
 */
#include "EditorFixture.h"

#include <QDateEdit>

// The record editor over a closed month: the server refuses the save, the
// operator reads why, and nothing is written, the timesheet included.
class TestClosedMonthSave : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_h = std::make_unique<EditorHarness>();
    }
    void cleanup()
    {
        m_h.reset();
        // This runs after the harness is gone and uses the test's own admin connection, so a
        // February closure made by one data row is not left in place for the next row.
        m_admin.exec("delete from piecework_audit.closed_month");
    }

    void saveTouchingAClosedMonthWritesNothing_data()
    {
        QTest::addColumn<QDate>("recordDate");
        QTest::addColumn<QDate>("savedDate");
        QTest::addColumn<QString>("message");
        // The three rows touch February from different sides: a March record moved to 20 February,
        // a February record moved to March, and a February record kept on its date. Only the
        // wording of the refusal differs.
        QTest::newRow("moved into it")
            << QDate(2024, 3, 4) << QDate(2024, 2, 20)
            << "Месяц 02.2024 закрыт: запись выработки нельзя перенести в него.";
        QTest::newRow("moved out of it")
            << QDate(2024, 2, 7) << QDate(2024, 3, 4)
            << "Месяц 02.2024 закрыт: запись выработки нельзя перенести из него.";
        QTest::newRow("changed in it")
            << QDate(2024, 2, 7) << QDate(2024, 2, 7)
            << "Месяц 02.2024 закрыт: запись выработки за него нельзя изменить.";
    }
    void saveTouchingAClosedMonthWritesNothing()
    {
        QFETCH(QDate, recordDate);
        QFETCH(QDate, savedDate);
        QFETCH(QString, message);
        const QString date = recordDate.toString(Qt::ISODate);
        m_h->admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                        "data, smena, color, time, vvod, ok, prize, id_doc, id_doc_item) values "
                        "(102, 1, 1, 12.5, 4, 0, '" +
                        date + "', 1, 0, 6, '" + date + "', 'no', 0, 1, 100)");
        m_h->journal->DateT->setDate(recordDate);
        m_h->journal->DateTCloseUp();
        QVERIFY(m_h->app.data.Smena1.locate("id", 1));
        QVERIFY(m_h->editor->prepareChange());
        // Another operator closes February while the editor is open.
        m_h->admin.exec("select piecework_audit.close_month(2024, 2)");
        // The snapshot is taken after the closure, so the comparison below sees only what the save
        // itself might write.
        const QString before = m_h->admin.recordsSnapshot();

        m_h->editor->Edit3->setText("9");
        m_h->editor->DTimeP->setDate(savedDate);
        m_h->editor->Button1->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, message);
        QCOMPARE(m_h->admin.recordsSnapshot(), before);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.h_tabel"), 0);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestClosedMonthSave)
#include "tst_ClosedMonthSave.moc"
