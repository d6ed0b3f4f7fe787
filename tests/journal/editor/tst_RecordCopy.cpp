/*
 * Drives the editor's copy through a harness that holds a journal window, the editor, database
 * access and a log of the errors and notes shown. `prepareCopy` fills the editor in add mode from
 * the journal's current record and returns a note on what it left out: an empty string when
 * nothing was left out, and no value when there is nothing to copy. `openCopy` does the same and
 * then shows the editor. The tests fill quantity and rejects, press save, and check the rows
 * written and the messages shown. A new harness for every test row keeps each row's records apart
 * from the next.
 */
#include "EditorFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// A Saturday; the rate test expects the journal to mark it as a day off.
const QDate saturday(2024, 3, 2);
// The reminder that ends the copy note whenever the requisition or its line is left out.
const QString chooseAgain =
    "\nВыбор заявки или строки очищает ФИО и операцию: их нужно будет выбрать заново.";
} // namespace

// "Копировать": a new record filled from the journal's current one.
class TestRecordCopy : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around every test function and every data row, so each one
    // starts with a new harness and its own data.
    void init() { m_h = std::make_unique<EditorHarness>(); }
    void cleanup() { m_h.reset(); }

    void copyIsANewRecordOfTheSameWorkerLineAndOperation()
    {
        // Accepted, and saved with a rate the operation no longer has.
        const int source = m_h->addRecord(
            "(102, 1, 3, 99, 5, 1, '2024-03-04', 1, 0, 6, '2024-03-01', 'ok', 0, 1, 100)");
        RecordEditor& e = *m_h->editor;
        // An empty note means every field was carried over, and record id 0 together with add mode
        // makes the save insert a new row.
        const std::optional<QString> note = e.prepareCopy();
        QVERIFY(note);
        QCOMPARE(*note, QString());
        QCOMPARE(e.Mode, EditorMode::Add);
        QCOMPARE(e.RecordId, 0);
        QCOMPARE(e.windowTitle(), QStringLiteral("Заведение новой позиции"));
        QCOMPARE(e.LCB_id_doc->keyNumber(), 1);
        QCOMPARE(e.LCB_id_doc->currentText(), QStringLiteral("Заявка № 101/24 от 01.03.2024"));
        QCOMPARE(e.LCB_id_doc_item->keyNumber(), 100);
        QCOMPARE(e.Edit1->text(), QStringLiteral("Петров П.П."));
        QCOMPARE(e.w_id, 102);
        QCOMPARE(e.Edit2->text(), QStringLiteral("КП-120; Сварка; Готовая продукция"));
        QCOMPARE(e.o_id, 3);
        QCOMPARE(e.i_id, 1);
        QCOMPARE(e.Edit8->text(), QStringLiteral("10")); // the operation's price now
        QCOMPARE(e.Edit6->text(), QStringLiteral("6"));
        // Quantity and rejects are left empty, and focus waits in the quantity field.
        QCOMPARE(e.Edit3->text(), QString());
        QCOMPARE(e.Edit4->text(), QString());
        QCOMPARE(e.focusWidget(), e.Edit3);
        QCOMPARE(e.DTimeP->date(), EditorHarness::monday);
        QVERIFY(e.GroupBox1->isEnabled());

        e.Edit3->setText("4");
        e.Edit4->setText("0");
        e.Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QVERIFY(e.RecordId > source);
        // The copy is written unaccepted, with the operation's current price 10, even though its
        // source was accepted at 99.
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "w_id = 102 and i_id = 1 and o_id = 3 and cena = 10 and "
                                    "kol_vo = 4 and brak = 0 and data = '2024-03-04' and smena = 1 "
                                    "and time = 6 and ok = 'no' and id_doc = 1 and "
                                    "id_doc_item = 100")
                                .arg(e.RecordId)),
                 1);
        // The source row itself is untouched.
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "cena = 99 and kol_vo = 5 and ok = 'ok'")
                                .arg(source)),
                 1);
        // Saved as any new record: the day's cell holds both records' hours.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102 and smena = 1"),
                 12);
        // A successful save leaves the field group disabled.
        QVERIFY(!e.GroupBox1->isEnabled());
    }

    // The rate is worked out again from the operation's price of today with the
    // shift and day-off mark the journal has at the save, as for any new
    // record; the record's own rate, 24 from a price of 10, is not taken over.
    void rateFollowsTheJournalsShiftAndDay_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<double>("rate");
        // With the price raised to 11, shift 1 keeps 11, shift 3 gives 11 × 1.2 = 13.2, and
        // overtime on a day off gives 11 × 1.5 × 2 = 33; the stored 24 came from 10 × 1.2 × 2.
        QTest::newRow("weekday, shift 1") << 1 << false << 11.0;
        QTest::newRow("weekday, shift 3") << 3 << false << 13.2;
        QTest::newRow("day off, overtime") << 4 << true << 33.0;
    }
    void rateFollowsTheJournalsShiftAndDay()
    {
        QFETCH(int, shift);
        QFETCH(bool, dayOff);
        QFETCH(double, rate);
        // The source is a shift-3 Saturday record at 24; raising the price afterwards means the
        // copy's rate can only come from the norm.
        m_h->admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                        "data, smena, color, time, vvod, ok, prize, id_doc, id_doc_item) values "
                        "(102, 1, 3, 24, 5, 0, '2024-03-02', 3, 0, 8, '2024-03-02', 'no', 0, 1, "
                        "100)");
        m_h->admin.exec("update accounts_dep.norm set price = 11 where o_id = 3");
        JournalWindow& journal = *m_h->journal;
        // After the Saturday is applied, the day-off box is expected to be checked, and
        // ShowShift(3) shows the shift that holds the record.
        journal.DateT->setDate(saturday);
        journal.DateTCloseUp();
        QVERIFY(journal.CBox1->isChecked());
        journal.ShowShift(3);
        RecordEditor& e = *m_h->editor;
        const std::optional<QString> note = e.prepareCopy();
        QVERIFY(note);
        QCOMPARE(*note, QString());
        // The copy opens on the journal's day.
        QCOMPARE(e.DTimeP->date(), saturday);

        // The journal turned to the target day and shift before the save.
        journal.DateT->setDate(EditorHarness::monday);
        journal.DateTCloseUp();
        journal.ShowShift(shift);
        // The day-off box is set after the day and the shift, so each row's value is the one in
        // force at the save.
        journal.CBox1->setChecked(dayOff);
        // The editor and the journal both move to the Monday, and the saved row must carry that
        // date and the journal's shift.
        e.DTimeP->setDate(EditorHarness::monday);
        e.Edit3->setText("2");
        e.Edit4->setText("0");
        e.Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(
            m_h->admin
                .scalar(
                    QString("select cena from accounts_dep.smena where id = %1").arg(e.RecordId))
                .toDouble(),
            rate);
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "smena = %2 and data = '2024-03-04'")
                                .arg(e.RecordId)
                                .arg(shift)),
                 1);
    }

    // What can no longer be chosen for a new record is left empty and named;
    // the save then refuses the record as any incomplete one.
    void copyLeavesOutWhatCanNoLongerBeChosen_data()
    {
        QTest::addColumn<QString>("source"); // id_doc, id_doc_item
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("requisition");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("note");
        const QString head = "Позиция скопирована без полей:\n";
        // Requisition 2 is not open, so both it and its line come back empty as key 0 without any
        // change to the database.
        QTest::newRow("requisition closed")
            << "2, 200" << QString() << 0 << 0 << "КП-120; Сварка; Готовая продукция"
            << head + "— заявка и строка: заявка больше не открыта." + chooseAgain;
        QTest::newRow("line closed") << "1, 100"
                                     << "delete from mnf_doc.doc_item where id = 100" << 1 << 0
                                     << "КП-120; Сварка; Готовая продукция"
                                     << head + "— строка: она больше не открыта." + chooseAgain;
        // With no norm row the operation is dropped, and the note has no reminder because the
        // requisition and the line stay.
        QTest::newRow("operation without a price any more")
            << "1, 100"
            << "delete from accounts_dep.norm where o_id = 3" << 1 << 100 << QString()
            << head + "— операция: её больше нет в списке операций.";
    }
    void copyLeavesOutWhatCanNoLongerBeChosen()
    {
        QFETCH(QString, source);
        QFETCH(QString, meanwhile);
        QFETCH(QString, note);
        // The source tuple ends with the row's requisition and line.
        m_h->addRecord("(102, 1, 3, 10, 5, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, " +
                       source + ")");
        if (!meanwhile.isEmpty())
            m_h->admin.exec(meanwhile);
        RecordEditor& e = *m_h->editor;
        const std::optional<QString> shown = e.prepareCopy();
        QVERIFY(shown);
        QCOMPARE(*shown, note);
        QTEST(int(e.LCB_id_doc->keyNumber()), "requisition");
        QTEST(int(e.LCB_id_doc_item->keyNumber()), "line");
        QTEST(e.Edit2->text(), "operation");
        // Worker and hours are carried over in every row, even when the requisition or line is
        // left out.
        QCOMPARE(e.Edit1->text(), QStringLiteral("Петров П.П."));
        QCOMPARE(e.Edit6->text(), QStringLiteral("6"));

        e.Edit3->setText("4");
        e.Edit4->setText("0");
        e.Button1->click();
        // The empty field makes the save refuse with exactly one error, and no row beyond the
        // source is written.
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text,
                 QStringLiteral("Все поля должны быть заполнены!"));
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
    }

    void copyButtonOpensTheEditorAndSaysWhatWasLeftOut()
    {
        m_h->addRecord("(102, 1, 3, 10, 5, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, 2, "
                       "200)");
        // ButtonCopy runs the fourth opener; the others stay empty.
        m_h->journal->setRecordOpeners({{}, {}, {}, [&] { m_h->editor->openCopy(); }, {}});
        QString title;
        // The second lambda opens the editor through the journal's button, and the first reads the
        // editor while it is open.
        whileModal(
            *m_h->editor,
            [&] {
                title = m_h->editor->windowTitle();
                // QTRY_COMPARE keeps polling because the note appears after the editor opens.
                QTRY_COMPARE(m_h->app.messages.shownNotes.size(), 1);
            },
            [&] { m_h->journal->ButtonCopy->click(); });
        QCOMPARE(title, QStringLiteral("Заведение новой позиции"));
        QCOMPARE(m_h->app.messages.shownNotes[0].title, QStringLiteral("Копирование позиции"));
        // The source's requisition 2 is not open, so the note names it.
        QVERIFY(m_h->app.messages.shownNotes[0].text.contains("заявка больше не открыта"));
        QVERIFY(m_h->app.messages.errors.isEmpty());
    }

    // The copied operation's price goes with the operation: "Добавить" after
    // a copy left with "Выход" shows neither.
    void addAfterACopyShowsNoPrice()
    {
        m_h->addRecord("(102, 1, 3, 10, 5, 0, '2024-03-04', 1, 0, 6, '2024-03-04', 'no', 0, 1, "
                       "100)");
        RecordEditor& e = *m_h->editor;
        m_h->journal->setRecordOpeners({[&] { e.openAdd(); }, {}, {}, [&] { e.openCopy(); }, {}});
        QString copiedPrice;
        whileModal(
            e,
            [&] {
                // The price shown by the copy is read before Button2 leaves without saving.
                copiedPrice = e.Edit8->text();
                e.Button2->click();
            },
            [&] { m_h->journal->ButtonCopy->click(); });
        QCOMPARE(copiedPrice, QStringLiteral("10"));

        // The start values are ones no read would produce, so if the lambda never ran the empty
        // checks fail.
        QString operation = QStringLiteral("unread");
        QString price = QStringLiteral("unread");
        whileModal(
            e,
            [&] {
                operation = e.Edit2->text();
                price = e.Edit8->text();
            },
            [&] { m_h->journal->Button1->click(); });
        QCOMPARE(operation, QString());
        QCOMPARE(price, QString());
        // The editor's stored Price is reset along with the field, not just its text.
        QCOMPARE(e.Price, 0.0f);
        QVERIFY(m_h->app.messages.errors.isEmpty());
    }

    void nothingToCopyOnAnEmptyShift()
    {
        // No record was added, so the shown shift has nothing current to copy.
        m_h->journal->ShowShift(3);
        QVERIFY(!m_h->editor->prepareCopy());
        bool shown = false;
        // If openCopy showed the editor modally, this timer would fire inside it, note the
        // visibility and close it; with the editor as its context, a timer that never fired is
        // dropped when cleanup destroys the editor.
        QTimer::singleShot(0, m_h->editor.get(), [&] {
            shown = m_h->editor->isVisible();
            m_h->editor->reject();
        });
        m_h->editor->openCopy();
        // Nothing was shown and no note appeared, so openCopy returns without opening when
        // prepareCopy has no value.
        QVERIFY(!shown);
        QVERIFY(m_h->app.messages.shownNotes.isEmpty());
    }

private:
    // Owned here and rebuilt by init for each row.
    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestRecordCopy)
#include "tst_RecordCopy.moc"
