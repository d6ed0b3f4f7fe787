#include "EditorFixture.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {
const QDate wednesday(2024, 3, 6);
const QDate friday(2024, 3, 8);
const QDate saturday(2024, 3, 9);
const QDate sunday(2024, 3, 10);
} // namespace

// The day-off factor of a new record, as the operator meets it in the journal
// and the editor: today is Monday 4 March 2024, operation 3 has the list price 10.
class TestDayOffRate : public QObject {
    Q_OBJECT

    // "Добавить" or "Копировать" of the journal with the editor on the screen:
    // the record filled in (dated `date` when given) and saved; its key.
    int saveThroughTheJournal(const QString& opener, const QDate& date = {})
    {
        JournalWindow& journal = *m_h->journal;
        RecordEditor& e = *m_h->editor;
        whileModal(
            e,
            [&] {
                if (opener == "add") {
                    m_h->fillOpened("1.", 3, "4", "8");
                } else {
                    e.Edit3->setText("4");
                    e.Edit4->setText("0");
                }
                if (date.isValid())
                    e.DTimeP->setDate(date);
                e.Button1->click();
            },
            [&] { (opener == "add" ? journal.Button1 : journal.ButtonCopy)->click(); });
        return e.RecordId;
    }

    double rateOf(int id)
    {
        return m_h->admin
            .scalar(QString("select cena from accounts_dep.smena where id = %1").arg(id))
            .toDouble();
    }

    // Whether the record has the list price with the factor its own date calls
    // for: × 2 on a Saturday or a Sunday.
    bool pricedByItsDate(int id)
    {
        return m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                  "cena = 10 * case when extract(isodow from data) in (6, 7) "
                                  "then 2 else 1 end")
                              .arg(id)) == 1;
    }

    // A record of the given day in shift 1, the journal showing that day.
    void showDayWithARecord(const QDate& day)
    {
        m_h->addRecord(QString("(102, 1, 3, 10, 5, 0, '%1', 1, 0, 6, '%1', 'no', 0, 1, 100)")
                           .arg(day.toString(Qt::ISODate)));
        choose(day);
    }

    void choose(const QDate& day)
    {
        m_h->journal->DateT->setDate(day);
        m_h->journal->DateTCloseUp();
    }

private slots:
    void init()
    {
        m_h = std::make_unique<EditorHarness>();
        m_h->journal->setRecordOpeners(
            {[this] { m_h->editor->openAdd(); }, {}, {}, [this] { m_h->editor->openCopy(); }, {}});
    }
    void cleanup() { m_h.reset(); }

    // The journal shown a Saturday checks "Выходной" by itself. Back on the
    // weekday of today after the editor, that check has gone with the
    // Saturday, and the next record of the weekday has the weekday's rate. A
    // holiday checked by hand on the weekday stays, and doubles the rate.
    void markOfTheDayShownBeforeTheEditor_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("holidayByHand"); // else the journal was on a Saturday
        QTest::addColumn<bool>("markAfter");
        QTest::addColumn<double>("rate");
        QTest::newRow("add after a Saturday") << "add" << false << false << 10.0;
        QTest::newRow("copy after a Saturday") << "copy" << false << false << 10.0;
        QTest::newRow("add on a holiday checked by hand") << "add" << true << true << 20.0;
        QTest::newRow("copy on a holiday checked by hand") << "copy" << true << true << 20.0;
    }
    void markOfTheDayShownBeforeTheEditor()
    {
        QFETCH(QString, opener);
        QFETCH(bool, holidayByHand);
        QFETCH(bool, markAfter);
        QFETCH(double, rate);
        JournalWindow& journal = *m_h->journal;
        m_h->addRecord("(102, 1, 3, 10, 5, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, 1, "
                       "100)");
        if (holidayByHand) {
            journal.CBox1->click();
        } else {
            choose(QDate(2024, 3, 2));
            QVERIFY(journal.CBox1->isChecked());
        }
        // The editor opened and left with "Выход".
        whileModal(
            *m_h->editor, [&] { m_h->editor->Button2->click(); },
            [&] { journal.Button1->click(); });
        QCOMPARE(journal.journalDate(), EditorHarness::monday);
        QCOMPARE(journal.CBox1->isChecked(), markAfter);

        const int id = saveThroughTheJournal(opener);
        QVERIFY2(m_h->app.messages.errors.isEmpty(),
                 qPrintable(m_h->app.messages.errors.value(0).text));
        QVERIFY(id > 1);
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "data = '2024-03-04'")
                                .arg(id)),
                 1);
        QCOMPARE(rateOf(id), rate);
        QCOMPARE(pricedByItsDate(id), !holidayByHand);
    }

    // A record dated another day than the journal shows (the editor's "Дата"
    // changed) takes the factor of its own day; the journal's mark, its own or
    // the operator's, speaks only for the day the journal shows.
    void recordOfAnotherDayFollowsItsDate_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QDate>("journalDay");
        QTest::addColumn<bool>("holidayByHand");
        QTest::addColumn<QDate>("recordDay");
        QTest::addColumn<double>("rate");
        QTest::newRow("add, a Saturday from a Wednesday")
            << "add" << wednesday << false << saturday << 20.0;
        QTest::newRow("copy, a Saturday from a Wednesday")
            << "copy" << wednesday << false << saturday << 20.0;
        QTest::newRow("copy, a Sunday from a Wednesday")
            << "copy" << wednesday << false << sunday << 20.0;
        QTest::newRow("add, a Friday from a Saturday")
            << "add" << saturday << false << friday << 10.0;
        QTest::newRow("copy, a Friday from a Saturday")
            << "copy" << saturday << false << friday << 10.0;
        QTest::newRow("add, a Friday from a holiday")
            << "add" << wednesday << true << friday << 10.0;
        QTest::newRow("add, the holiday itself") << "add" << wednesday << true << wednesday << 20.0;
        QTest::newRow("copy, the holiday itself")
            << "copy" << wednesday << true << wednesday << 20.0;
    }
    void recordOfAnotherDayFollowsItsDate()
    {
        QFETCH(QString, opener);
        QFETCH(QDate, journalDay);
        QFETCH(bool, holidayByHand);
        QFETCH(QDate, recordDay);
        QFETCH(double, rate);
        showDayWithARecord(journalDay);
        if (holidayByHand)
            m_h->journal->CBox1->click();
        QCOMPARE(m_h->journal->CBox1->isChecked(), holidayByHand || journalDay == saturday);

        const int id = saveThroughTheJournal(opener, recordDay);
        QVERIFY2(m_h->app.messages.errors.isEmpty(),
                 qPrintable(m_h->app.messages.errors.value(0).text));
        QVERIFY(id > 1);
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "data = '%2'")
                                .arg(id)
                                .arg(recordDay.toString(Qt::ISODate))),
                 1);
        QCOMPARE(rateOf(id), rate);
        QCOMPARE(pricedByItsDate(id), !(holidayByHand && recordDay == journalDay));
    }

private:
    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestDayOffRate)
#include "tst_DayOffRate.moc"
