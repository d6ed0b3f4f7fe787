/*
 * Qt Test cases for correcting an accepted output record. Each case builds a fresh EditorHarness,
 * adds one accepted record, drives the journal and RecordEditor as a user would, then checks the
 * database through the harness's admin connection. A correction leaves the original row untouched
 * and adds a reversal and a corrected row, and the journal labels each with the other's number.
 * The cases cover who gets the command, the reason rule, cancelling with Esc, a record changed on
 * another connection, and the history the correction leaves.
 */
#include "EditorFixture.h"
#include "core/Roles.h"
#include "editor/RecordHistory.h"

#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

// "Исправить": an accepted record corrected through the journal and the
// editor, as the inspector and the administrator do it.
class TestRecordCorrection : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new harness per case, dropped in cleanup, so no rows or editor state carry over from
        // one case to the next.
        m_h = std::make_unique<EditorHarness>();
        // Only the third and fifth openers are given: the view and the correction, the two ways
        // this file reaches the correcting editor.
        m_h->journal->setRecordOpeners(
            {{}, {}, [&] { m_h->editor->openView(); }, {}, [&] { m_h->editor->openCorrect(); }});
        // The record is stored already accepted ('ok') with a quantity of 10, which Edit3 shows
        // once the correction opens.
        m_original = m_h->addRecord(
            "(102, 1, 1, 12.5, 10, 1, '2024-03-04', 1, 0, 8, '2024-03-04', 'ok', 0, 1, 100)");
        // Posts the day into the timesheet as admin, so h_tabel holds a row for worker 102 and
        // shift 1 that the correction is later checked against.
        m_h->admin.exec("select accounts_dep.h_tabel__post_day(102, 1, '2024-03-04')");
    }
    void cleanup() { m_h.reset(); }

    // Only whoever may correct sees the command on.
    void theCommandFollowsTheRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("enabled");
        // Administrator and inspector (RestrictedOperator) may correct; for the operator and the
        // economist the button exists but is disabled.
        QTest::newRow("administrator") << int(OperatorRole::Administrator) << true;
        QTest::newRow("inspector") << int(OperatorRole::RestrictedOperator) << true;
        QTest::newRow("operator") << int(OperatorRole::Operator) << false;
        QTest::newRow("economist") << int(OperatorRole::Economist) << false;
    }
    void theCommandFollowsTheRole()
    {
        QFETCH(int, role);
        QFETCH(bool, enabled);
        // Permissions come from accessFor for the role; the caption is checked whatever the role.
        m_h->journal->applyRole(accessFor(static_cast<OperatorRole>(role)));
        QCOMPARE(m_h->journal->ButtonCorrect->isEnabled(), enabled);
        QCOMPARE(m_h->journal->ButtonCorrect->text(), QStringLiteral("Исправить"));
    }

    // The correction keeps the original, marks the three rows and shows the
    // corrected figures in the journal's and the timesheet's sums.
    void aCorrectionThroughTheEditor()
    {
        RecordEditor& e = *m_h->editor;
        // The editor works on the journal's current row, so the original is made current before
        // the correction is prepared.
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", m_original));
        // prepareCorrect fills the editor without showing it, which lets the case inspect and edit
        // the fields before exec.
        QVERIFY(e.prepareCorrect());
        QCOMPARE(e.Mode, EditorMode::Correct);
        QCOMPARE(e.windowTitle(), QStringLiteral("Исправление принятой позиции"));
        QVERIFY(e.GroupBox1->isEnabled());
        QVERIFY(!e.EditReason->isHidden());
        QVERIFY(!e.Button5->isEnabled()); // materials are carried, not edited
        // The figures are carried over from the original, so the quantity starts at 10.
        QCOMPARE(e.Edit3->text(), QStringLiteral("10"));
        // Snapshot of the original row as JSON text, compared after the save to show that none of
        // its columns changed.
        const QString original = originalRow();

        // Quantity drops from 10 to 7 and time to 6; brak is not touched and is expected to stay 1
        // on the correction. The click below, with the reason still empty, must refuse with the
        // first error and write no row.
        e.Edit3->setText("7");
        e.Edit6->setText("6");
        // No reason: nothing written.
        e.Button1->click();
        QCOMPARE(
            m_h->app.messages.errors.value(0).text,
            QStringLiteral("Укажите причину исправления: без неё исправление не сохраняется."));
        // Still a single smena row: the refused save added neither a reversal nor a correction.
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);

        // The surrounding spaces must not be stored; the reason is read back trimmed below.
        e.EditReason->setText("  пересчитали партию  ");
        // The save runs while the dialog is modal; a successful save closes it.
        whileModal(
            e, [&] { e.Button1->click(); }, [&] { e.exec(); });
        // The error count stays at one, so the second save raised nothing new.
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QVERIFY(!e.isVisible());
        QCOMPARE(originalRow(), original);
        // The single correction_id read back is the new corrected record's id, and the editor's
        // RecordId now points at it rather than at the original.
        const int correction =
            m_h->count("select correction_id from accounts_dep.smena_correction");
        QCOMPARE(e.RecordId, correction);
        QCOMPARE(m_h->admin.scalar("select reason from accounts_dep.smena_correction").toString(),
                 QStringLiteral("пересчитали партию"));
        // The corrected row is stored accepted, with the edited quantity and time and the
        // original's brak of 1.
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "kol_vo = 7 and brak = 1 and time = 6 and ok = 'ok'")
                                .arg(correction)),
                 1);

        // The journal marks the three rows and sums to the corrected figures.
        db::Query& journal = m_h->journal->CurrentShiftQuery();
        // Three rows for the shift: the original, its reversal and the correction. Right after the
        // save the current row is the correction, labelled with the original's number.
        QCOMPARE(journal.rowCount(), 3);
        QCOMPARE(journal.text("correction"), QString("исправление (№ %1)").arg(m_original));
        QVERIFY(journal.locate("id", m_original));
        QCOMPARE(journal.text("correction"), QString("исправлена (№ %1)").arg(correction));
        // The reversal is found by its negated quantity, -10 against the original's 10, and it
        // points back to the original.
        QVERIFY(journal.locate("kol_vo", -10.0));
        QCOMPARE(journal.text("correction"), QString("сторно (№ %1)").arg(m_original));
        // summa is added over all three rows; the total must be 75, the figure of the corrected
        // row alone.
        double sum = 0;
        for (int row = 0; row < journal.rowCount(); ++row)
            sum += journal.valueAt(row, journal.fieldIndex("summa")).toDouble();
        QCOMPARE(sum, 75.0);
        // The timesheet's d4 for the worker and shift now holds 6, the corrected time.
        QCOMPARE(m_h->count("select d4 from accounts_dep.h_tabel where w_id = 102 and smena = 1"),
                 6);
    }

    // The view of an accepted record turns into its correction; Esc in the
    // middle writes nothing.
    void fromTheViewAndEscMidway()
    {
        RecordEditor& e = *m_h->editor;
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", m_original));
        // prepareView opens the accepted record read-only: the field group is disabled and the
        // correction button is offered.
        QVERIFY(e.prepareView());
        QVERIFY(!e.ButtonCorrect->isHidden());
        QVERIFY(!e.GroupBox1->isEnabled());
        // The button switches the same editor into Correct mode in place and enables the fields.
        e.ButtonCorrect->click();
        QCOMPARE(e.Mode, EditorMode::Correct);
        QVERIFY(e.GroupBox1->isEnabled());
        e.Edit3->setText("3");
        e.EditReason->setText("ошибка");
        // Esc while modal abandons both the edit and the reason; the table still holds only the
        // original.
        whileModal(
            e, [&] { QTest::keyClick(&e, Qt::Key_Escape); }, [&] { e.exec(); });
        QVERIFY(!e.isVisible());
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);

        // A record not accepted is changed, not corrected; its view offers no correction.
        const int open = m_h->addRecord(
            "(103, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 4, '2024-03-04', 'no', 0, 1, 100)");
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", open));
        // Its view hides the correction button, and prepareCorrect refuses with the case's first
        // error, which points the user to the change command.
        QVERIFY(e.prepareView());
        QVERIFY(e.ButtonCorrect->isHidden());
        QVERIFY(!e.prepareCorrect());
        QCOMPARE(m_h->app.messages.errors.value(0).text,
                 QStringLiteral("Исправляют только принятые записи. Непринятую запись изменяют "
                                "кнопкой «Изменить»."));
    }

    // A record changed by someone else after the journal showed it is not
    // corrected from the stale row; the journal is read again.
    void aRecordChangedSinceTheJournalShowedIt()
    {
        RecordEditor& e = *m_h->editor;
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", m_original));
        // The admin connection changes the quantity behind the journal, whose row still holds 10.
        m_h->admin.exec(
            QString("update accounts_dep.smena set kol_vo = 9 where id = %1").arg(m_original));
        // prepareCorrect notices that the row differs from the server, refuses and rereads the
        // journal, so the current row afterwards carries 9.
        QVERIFY(!e.prepareCorrect());
        QVERIFY(m_h->app.messages.errors.value(0).text.startsWith(
            "Запись изменил другой оператор после того, как журнал её показал"));
        QCOMPARE(m_h->journal->CurrentShiftQuery().number("kol_vo"), 9.0);

        // Between the opening and the save: the server refuses in words.
        QVERIFY(e.prepareCorrect());
        m_h->admin.exec(
            QString("update accounts_dep.smena set kol_vo = 8 where id = %1").arg(m_original));
        e.Edit3->setText("7");
        e.EditReason->setText("опечатка");
        // The server refuses the save with a message naming the record. This is the case's second
        // error, and no reversal or correction row is left behind.
        e.Button1->click();
        QCOMPARE(m_h->app.messages.errors.value(1).text,
                 QString("Запись выработки № %1 изменил другой оператор, пока вы её исправляли: "
                         "обновите журнал и исправьте её снова.")
                     .arg(m_original));
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
    }

    // The history of the correction shows the whole chain with the reason.
    void theHistoryShowsTheChain()
    {
        RecordEditor& e = *m_h->editor;
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", m_original));
        // A full correction is saved through the modal editor, then the correction's own view is
        // opened to read its history.
        QVERIFY(e.prepareCorrect());
        e.Edit3->setText("7");
        e.EditReason->setText("опечатка");
        whileModal(
            e, [&] { e.Button1->click(); }, [&] { e.exec(); });
        // After the save, RecordId is the correction's id, as aCorrectionThroughTheEditor shows.
        const int correction = e.RecordId;
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", correction));
        QVERIFY(e.prepareView());
        QTreeWidget* tree = e.History->HistoryList;
        QStringList texts;
        // Each top-level entry is read as "action: changes" from columns 2 and 3; the joined text
        // is printed if an assertion fails.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(2) + ": " + tree->topLevelItem(i)->text(3);
        const QString all = texts.join('\n');
        QVERIFY2(all.contains("исправление: "), qPrintable(all));
        // The reversal's and the correction's own rows are in it too.
        QVERIFY2(all.count("добавление: ") >= 2, qPrintable(all));
        QVERIFY2(all.contains("Причина: опечатка"), qPrintable(all));
        // The quantity change from the original 10 to 7 is listed with an arrow.
        QVERIFY2(all.contains("Кол-во: 10 → 7"), qPrintable(all));
    }

private:
    QString originalRow()
    {
        // to_jsonb of the whole row turns every column into one text, so a change to any column of
        // the original alters the comparison.
        return m_h->admin
            .scalar(QString("select to_jsonb(s)::text from accounts_dep.smena s where id = %1")
                        .arg(m_original))
            .toString();
    }

    std::unique_ptr<EditorHarness> m_h;
    // Set in init to the id that addRecord returned for the accepted record.
    int m_original = 0;
};

QTEST_MAIN(TestRecordCorrection)
#include "tst_RecordCorrection.moc"
