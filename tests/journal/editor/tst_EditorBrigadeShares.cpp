#include "EditorFixture.h"
#include "editor/Brigade.h"
#include "editor/BrigadeSharePanel.h"

#include <QComboBox>
#include <QTableView>

// The brigade area's way of dividing and its members' hours and KTU, driven
// as the operator does: a record of 10 pieces over a shift of 8 hours, worker
// 102 and worker 103 in its brigade.
class TestEditorBrigadeShares : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_h = std::make_unique<EditorHarness>();
        m_h->fillNew("1.", 1, "10", "8");
        m_h->editor->Button1->click();
        QVERIFY(m_h->editor->RecordId > 0);
        m_h->pickWorker(*m_h->editor->Button7, 102);
        m_h->pickWorker(*m_h->editor->Button7, 103);
        m_h->app.messages.errors.clear();
    }
    void cleanup() { m_h.reset(); }

    void theWaysOnOfferStartWithTheEqualOne()
    {
        QCOMPARE(panel().ComboDivision->count(), 4);
        QCOMPARE(panel().ComboDivision->currentText(), QStringLiteral("поровну"));
        QCOMPARE(panel().ComboDivision->itemText(3), QStringLiteral("по часам и КТУ"));
        QVERIFY(panel().EditHours->isEnabled());
        QCOMPARE(panel().EditKtu->text(), QStringLiteral("1"));
    }

    // Hours 8 and 4, KTU 1 and 1,5, divided by hours and KTU: weights 8 and 6,
    // 10 × 8/14 = 5,71 and 10 × 6/14 = 4,29 → 6 and 4.
    void typedHoursAndKtuDivideTheOutput()
    {
        type(1, panel().EditHours, "8");
        type(2, panel().EditHours, "4");
        type(2, panel().EditKtu, "1.5"); // a point typed becomes the comma
        QCOMPARE(columnTexts(*m_h->editor->DBGrid2, 1), (QStringList{"8", "4"}));
        QCOMPARE(columnTexts(*m_h->editor->DBGrid2, 2), (QStringList{"1", "1,5"}));
        panel().ComboDivision->setCurrentText(QStringLiteral("по часам и КТУ"));

        QVERIFY(!m_h->editorOpenAfterSave());
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count("select kol_vo from accounts_dep.smena where w_id = 102"), 6);
        QCOMPARE(m_h->count("select kol_vo from accounts_dep.smena where w_id = 103"), 4);
        // Each member's timesheet cell holds his own hours.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102"), 8);
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 103"), 4);
    }

    // A value refused is told, the field shows what is written, and nothing changes.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("hours 0") << "EditHours"
                                 << "0"
                                 << ""
                                 << "Часы члена бригады должны быть больше 0.";
        QTest::newRow("hours beyond the shift")
            << "EditHours"
            << "9"
            << ""
            << "Часы члена бригады (9) больше, чем длится смена записи (8 ч, поле «Время»).";
        QTest::newRow("KTU 0") << "EditKtu"
                               << "0"
                               << "1"
                               << "КТУ должен быть больше 0 и не больше 3, а введено 0.";
        QTest::newRow("KTU above 3") << "EditKtu"
                                     << "3,5"
                                     << "1"
                                     << "КТУ должен быть больше 0 и не больше 3, а введено 3,5.";
        QTest::newRow("KTU emptied")
            << "EditKtu"
            << ""
            << "1"
            << "КТУ должен быть больше 0 и не больше 3: укажите его (обычно 1).";
        // What a paste or a drop might bring past the field's filters.
        QTest::newRow("pasted words") << "EditHours"
                                      << "восемь"
                                      << ""
                                      << "Часы члена бригады пишутся целым числом, а введено "
                                         "«восемь».";
    }
    void refusedValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        const QString before = members();
        auto* edit = panel().findChild<QLineEdit*>(field);
        m_h->editor->brigade().fio_smena_gds.goToRow(1);
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, refusal);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(members(), before);
    }

    // Esc in a changed field takes the typing back and leaves the editor and
    // its brigade open; nothing is written.
    void escapeTakesTheTypingBack()
    {
        type(1, panel().EditHours, "8");
        const QString before = members();
        panel().EditHours->setFocus();
        QTest::keyClicks(panel().EditHours, "5");
        QCOMPARE(panel().EditHours->text(), QStringLiteral("85"));
        QTest::keyClick(panel().EditHours, Qt::Key_Escape);
        QCOMPARE(panel().EditHours->text(), QStringLiteral("8"));
        QVERIFY(m_h->editor->brigade().fio_smena_gds.isOpen());
        QCOMPARE(members(), before);
    }

    // "Сохранить" by hours with a member's hours missing: told, nothing
    // divided, and the editor stays open for the hours to be given.
    void missingHoursKeepTheEditorOpen()
    {
        type(1, panel().EditHours, "8");
        panel().ComboDivision->setCurrentText(QStringLiteral("по часам"));
        const QString before = m_h->admin.recordsSnapshot();
        const QList<bool> open = savesWhileOpen([&] {
            QCOMPARE(m_h->app.messages.errors.size(), 1);
            QCOMPARE(m_h->app.messages.errors[0].text,
                     QStringLiteral("У «Сидоров С.С.» не указаны часы: при делении по часам они "
                                    "нужны каждому члену бригады."));
            QCOMPARE(m_h->admin.recordsSnapshot(), before);
            m_h->app.messages.errors.clear();
            type(2, panel().EditHours, "4");
        });
        QCOMPARE(open, (QList<bool>{true, false}));
        QCOMPARE(m_h->count("select kol_vo from accounts_dep.smena where w_id = 103"), 3);
    }

    // Another operator adds a member after this one read the list: the server
    // refuses to divide a list the operator has not seen, the list is read
    // again, and the next "Сохранить" divides it.
    void aBrigadeChangedMeanwhileIsNotDividedUnseen()
    {
        m_h->admin.exec(QString("insert into accounts_dep.person_temp(id_smena, id_person) values "
                                "(%1, 4)")
                            .arg(m_h->editor->RecordId));
        const QString before = m_h->admin.recordsSnapshot();
        const QList<bool> open = savesWhileOpen([&] {
            QCOMPARE(m_h->app.messages.errors.size(), 1);
            QVERIFY(m_h->app.messages.errors[0].text.startsWith(
                "Бригаду записи изменил другой оператор"));
            QCOMPARE(m_h->admin.recordsSnapshot(), before);
            QCOMPARE(m_h->editor->brigade().fio_smena_gds.rowCount(), 3);
        });
        QCOMPARE(open, (QList<bool>{true, false}));
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 3);
        QCOMPARE(m_h->count("select sum(kol_vo) from accounts_dep.smena"), 10);
    }

    // Opened to look at later, the record shows the way it was divided, and
    // the fields cannot change anything.
    void viewShowsTheWayItWasDivided()
    {
        type(1, panel().EditHours, "8");
        type(2, panel().EditHours, "8");
        panel().ComboDivision->setCurrentText(QStringLiteral("по КТУ"));
        QVERIFY(!m_h->editorOpenAfterSave());
        m_h->journal->FormActivate();
        QVERIFY(m_h->app.data.Smena1.locate("w_id", 102));
        QVERIFY(m_h->editor->prepareView());
        QCOMPARE(panel().ComboDivision->currentText(), QStringLiteral("по КТУ"));
        QVERIFY(!panel().isEnabled());
        QVERIFY(!m_h->editor->Button9->isEnabled());
    }

private:
    BrigadeSharePanel& panel() { return *m_h->editor->BrigadeShares; }

    // Types a value into a member's field and presses Enter, as the operator does.
    void type(int row, QLineEdit* field, const QString& text)
    {
        QVERIFY(m_h->editor->brigade().fio_smena_gds.goToRow(row));
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(m_h->app.messages.errors.isEmpty(),
                 qPrintable(m_h->app.messages.errors.value(0).text));
    }

    QString members()
    {
        return m_h->admin
            .scalar("select coalesce(string_agg(format('%s:%s:%s:%s', id, hours, ktu, "
                    "id_smena_share), ',' order by id), '') from accounts_dep.person_temp")
            .toString();
    }

    // Presses "Сохранить", runs `between`, and presses it again, all in one
    // showing of the editor; whether it stayed open after each press.
    QList<bool> savesWhileOpen(const std::function<void()>& between)
    {
        QList<bool> open;
        whileModal(
            *m_h->editor,
            [&] {
                m_h->editor->Button9->click();
                open << m_h->editor->isVisible();
                if (!open.last())
                    return;
                between();
                m_h->editor->Button9->click();
                open << m_h->editor->isVisible();
            },
            [&] { m_h->editor->exec(); });
        return open;
    }

    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestEditorBrigadeShares)
#include "tst_EditorBrigadeShares.moc"
