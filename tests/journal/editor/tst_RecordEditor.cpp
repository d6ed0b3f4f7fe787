/*
 * Qt Test cases for RecordEditor in its add, change and view modes, each on a fresh EditorHarness.
 * The harness adds rows to the test database and drives the journal, the lookup combos and the
 * reference-book pickers. The cases check what each mode fills, enables and clears, and how
 * choosing a requisition, line or worker cascades into the other fields. They also cover keyboard
 * and wheel use, accessible names and tab order, and that state left by one opening (a change, a
 * view, a failed view) does not leak into the next.
 */
#include "EditorFixture.h"
#include "core/Roles.h"
#include "editor/Brigade.h"
#include "editor/RequisitionLink.h"

#include <QAccessible>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>

class TestRecordEditor : public QObject {
    Q_OBJECT
private slots:
    // A new harness per case, dropped in cleanup.
    void init() { m_h = std::make_unique<EditorHarness>(); }
    void cleanup() { m_h.reset(); }

    void changeFillsEveryField()
    {
        // A record not yet accepted ('no'), so change mode may open it; its values reappear below
        // as quantity 2,5, brak 1, time 7 and a price of 12.34565.
        const int id = m_h->addRecord("(102, 1, 3, 12.34565, 2.5, 1, '2024-03-04', 1, 0, 7, "
                                      "'2024-03-04', 'no', 0, 1, 100)");
        // prepareChange loads the journal's current row into the editor without showing it.
        QVERIFY(m_h->editor->prepareChange());
        RecordEditor& e = *m_h->editor;
        QCOMPARE(e.windowTitle(), QStringLiteral("Изменение данных о позиции"));
        QCOMPARE(e.Mode, EditorMode::Change);
        QCOMPARE(e.RecordId, id);
        QCOMPARE(e.Label10->text(), QString::number(id));
        QCOMPARE(e.Edit1->text(), QStringLiteral("Петров П.П."));
        QCOMPARE(e.Edit2->text(), QStringLiteral("КП-120; Сварка; Готовая продукция"));
        // Numbers are shown with a decimal comma; the price is limited to four places, so 12.34565
        // shows as 12,3456.
        QCOMPARE(e.Edit3->text(), QStringLiteral("2,5"));
        QCOMPARE(e.Edit4->text(), QStringLiteral("1"));
        QCOMPARE(e.Edit6->text(), QStringLiteral("7"));
        QCOMPARE(e.Edit8->text(), QStringLiteral("12,3456"));
        QCOMPARE(e.DTimeP->date(), EditorHarness::monday);
        QCOMPARE(e.LCB_id_doc->currentText(), QStringLiteral("Заявка № 101/24 от 01.03.2024"));
        QVERIFY(e.LCB_id_doc_item->currentText().startsWith("1. Кронштейн КП-120"));
        // w_id, i_id and o_id take the record's first three values: 102, 1 and 3.
        QCOMPARE(std::tuple(e.w_id, e.i_id, e.o_id), std::tuple(102, 1, 3));
        QVERIFY(e.GroupBox1->isEnabled());
        // In change mode the materials can be edited (DBGrid1, Button5), while the brigade buttons
        // stay disabled and the brigade query is not opened.
        QVERIFY(e.DBGrid1->isEnabled());
        QVERIFY(e.Button5->isEnabled());
        QVERIFY(!e.Button7->isEnabled());
        QVERIFY(!e.Button8->isEnabled());
        QVERIFY(!e.Button9->isEnabled());
        QVERIFY(!e.brigade().fio_smena_gds.isOpen());
    }

    void changeOfAnAcceptedRecordOpensNothing()
    {
        // The same kind of record, but accepted ('ok').
        m_h->addRecord("(102, 1, 1, 12.5, 2, 0, '2024-03-04', 1, 0, 7, '2024-03-04', 'ok', 0, "
                       "1, 100)");
        // Change mode refuses an accepted record, and it does so without an error message.
        QVERIFY(!m_h->editor->prepareChange());
        bool shown = false;
        // If openChange showed the dialog, this timer would fire inside its event loop, note the
        // visibility and reject so the case cannot hang. If nothing is shown, the timer has not
        // fired by the time shown is checked.
        QTimer::singleShot(0, m_h->editor.get(), [&] {
            shown = m_h->editor->isVisible();
            m_h->editor->reject();
        });
        m_h->editor->openChange();
        QVERIFY(!shown);
        QVERIFY(m_h->app.messages.errors.isEmpty());
    }

    void addAfterChangeStartsEmpty()
    {
        // A record on an earlier day, reached by moving the journal's date and reloading.
        m_h->addRecord("(102, 1, 1, 12.5, 2, 3, '2024-03-01', 1, 0, 7, '2024-03-04', 'no', 0, "
                       "1, 100)");
        m_h->journal->DateT->setDate(QDate(2024, 3, 1));
        m_h->journal->LoadJournal();
        // One material row for that record, so the change opening has smena_gds_use content it
        // could leave behind.
        m_h->admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use) "
                        "values (1, 20, 1)");
        QVERIFY(m_h->editor->prepareChange());
        QCOMPARE(m_h->editor->smena_gds_use.rowCount(), 1);
        // Back to the default day before the add, so the add's date can be told apart from the
        // changed record's.
        m_h->editor->reject();
        m_h->journal->DateT->setDate(EditorHarness::monday);
        m_h->journal->LoadJournal();

        // After a change with a material loaded, add must start clean: empty fields, zeros in
        // Edit4 and Edit6, the journal's date, no materials, no requisition or lines, and RecordId
        // 0.
        m_h->editor->prepareAdd();
        RecordEditor& e = *m_h->editor;
        QCOMPARE(e.windowTitle(), QStringLiteral("Заведение новой позиции"));
        QVERIFY(e.Edit1->text().isEmpty());
        QVERIFY(e.Edit2->text().isEmpty());
        QVERIFY(e.Edit3->text().isEmpty());
        QCOMPARE(e.Edit4->text(), QStringLiteral("0"));
        QCOMPARE(e.Edit6->text(), QStringLiteral("0"));
        QCOMPARE(e.DTimeP->date(), EditorHarness::monday);
        QCOMPARE(e.smena_gds_use.rowCount(), 0);
        QVERIFY(e.LCB_id_doc->currentText().isEmpty());
        QVERIFY(e.LCB_id_doc_item->currentText().isEmpty());
        QCOMPARE(e.LCB_id_doc_item->count(), 0);
        QVERIFY(e.Label10->text().isEmpty());
        QCOMPARE(e.RecordId, 0);
        // Materials and brigade controls stay disabled in add mode; the failing widget's object
        // name is printed.
        for (QWidget* w : {static_cast<QWidget*>(e.DBGrid1), static_cast<QWidget*>(e.Button5),
                           static_cast<QWidget*>(e.Button6), static_cast<QWidget*>(e.DBGrid2),
                           static_cast<QWidget*>(e.Button7), static_cast<QWidget*>(e.Button8),
                           static_cast<QWidget*>(e.Button9)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }

    void choosingARequisitionNarrowsTheLinesAndClearsTheRest()
    {
        // fillNew prepares a new record through the fixture; as the other cases show, an operation
        // is already filled in it.
        m_h->fillNew();
        RecordEditor& e = *m_h->editor;
        QCOMPARE(e.LCB_id_doc->count(), 2); // the closed requisition is not offered
        QCOMPARE(e.LCB_id_doc_item->count(), 2);
        // A requisition with no lines empties the line combo and clears worker and operation, with
        // w_id, p_id and o_id back to 0.
        EditorHarness::choose(*e.LCB_id_doc, "Заявка № 103/24");
        QCOMPARE(e.LCB_id_doc_item->count(), 0);
        QVERIFY(e.LCB_id_doc_item->currentText().isEmpty());
        QVERIFY(e.Edit1->text().isEmpty());
        QVERIFY(e.Edit2->text().isEmpty());
        QCOMPARE(std::tuple(e.w_id, e.p_id, e.o_id), std::tuple(0, 0LL, 0));

        EditorHarness::choose(*e.LCB_id_doc, "Заявка № 101/24");
        // With lines offered again, picking worker 101 fills the name; choosing another line then
        // clears the worker again.
        m_h->pickWorker(*e.Button3, 101);
        QCOMPARE(e.Edit1->text(), QStringLiteral("Иванов И.И."));
        EditorHarness::choose(*e.LCB_id_doc_item, "2.");
        QVERIFY(e.Edit1->text().isEmpty());
        QCOMPARE(e.w_id, 0);
    }

    void wheelStepsThroughTheRequisitions()
    {
        m_h->editor->prepareAdd();
        m_h->editor->show();
        // The editor is shown and made the active window so the combo can take focus before the
        // wheel events arrive.
        QApplication::setActiveWindow(m_h->editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_h->editor.get()));
        LookupCombo& combo = *m_h->editor->LCB_id_doc;
        combo.setFocus();
        // One notch down (angle delta -120) at a point inside the combo. The same event is sent
        // twice, stepping from no choice to the first requisition and then the second.
        QWheelEvent down(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &down);
        QCOMPARE(combo.currentText(), QStringLiteral("Заявка № 103/24 от 02.03.2024"));
        QApplication::sendEvent(&combo, &down);
        QCOMPARE(combo.currentText(), QStringLiteral("Заявка № 101/24 от 01.03.2024"));
        // Chosen with the wheel, its lines are the ones offered.
        QCOMPARE(m_h->editor->LCB_id_doc_item->count(), 2);
        m_h->editor->hide();
    }

    void operationPickerOffersTheLinesProduct()
    {
        m_h->editor->prepareAdd();
        QStringList offered;
        // With nothing chosen, the picker's offered list stays empty and Edit2 is untouched.
        m_h->pickOperation(0, &offered); // nothing chosen: nothing offered
        QCOMPARE(offered, QStringList());
        QVERIFY(m_h->editor->Edit2->text().isEmpty());

        EditorHarness::choose(*m_h->editor->LCB_id_doc, "Заявка № 101/24");
        EditorHarness::choose(*m_h->editor->LCB_id_doc_item, "1.");
        m_h->pickOperation(3, &offered);
        QCOMPARE(offered, (QStringList{"1", "3"}));
        QCOMPARE(m_h->editor->Edit2->text(), QStringLiteral("КП-120; Сварка; Готовая продукция"));
        QCOMPARE(m_h->editor->Edit8->text(), QStringLiteral("10"));
        QCOMPARE(m_h->editor->Edit3->text(), QStringLiteral("0"));
        // The operations list is left as the journal's menu expects it.
        QVERIFY(!m_h->app.data.Oper.isFiltered());
    }

    void pickingAnotherWorkerEmptiesTheOperation()
    {
        m_h->fillNew();
        QVERIFY(!m_h->editor->Edit2->text().isEmpty());
        // The new worker brings his own p_id, 4 for worker 104, and the operation chosen before is
        // dropped, with o_id back to 0.
        m_h->pickWorker(*m_h->editor->Button3, 104);
        QCOMPARE(m_h->editor->Edit1->text(), QStringLiteral("Абрамов А.А."));
        QCOMPARE(m_h->editor->w_id, 104);
        QCOMPARE(m_h->editor->p_id, 4);
        QVERIFY(m_h->editor->Edit2->text().isEmpty());
        QCOMPARE(m_h->editor->o_id, 0);
    }

    void viewShowsARequisitionNoLongerOffered()
    {
        // The record refers to requisition 102/24, which is not among those offered for a new
        // record, yet the view still shows it and its line.
        const int id = m_h->addRecord("(102, 1, 1, 12.5, 2, 0, '2024-03-04', 1, 0, 7, "
                                      "'2024-03-04', 'no', 0, 2, 200)");
        // A brigade member for record 1, so the view's brigade grid has one name.
        m_h->admin.exec("insert into accounts_dep.person_temp(id_smena, id_person) values (1, 3)");
        QVERIFY(m_h->editor->prepareView());
        RecordEditor& e = *m_h->editor;
        QCOMPARE(e.windowTitle(), QStringLiteral("Просмотр данных о позиции"));
        QCOMPARE(e.LCB_id_doc->currentText(), QStringLiteral("Заявка № 102/24 от 01.02.2024"));
        QVERIFY(e.LCB_id_doc_item->currentText().startsWith("1. Кронштейн КП-120"));
        QCOMPARE(e.Label10->text(), QString::number(id));
        // The view disables every editing control: the fields, save, the materials and the brigade
        // buttons.
        QVERIFY(!e.GroupBox1->isEnabled());
        QVERIFY(!e.Button1->isEnabled());
        QVERIFY(!e.Button5->isEnabled());
        // The brigade is shown, and cannot be changed.
        QCOMPARE(columnTexts(*e.DBGrid2, 0), QStringList{"Сидоров С.С."});
        QVERIFY(!e.Button7->isEnabled());
        QVERIFY(!e.Button8->isEnabled());
        QVERIFY(!e.Button9->isEnabled());
    }

    void viewThenAddOffersTheRequisitionsAgain()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 2, 0, '2024-03-04', 1, 0, 7, '2024-03-04', 'no', 0, "
                       "2, 200)");
        // The view is opened and closed with nothing done inside it; afterwards the field group is
        // enabled again, although the view had disabled it.
        whileModal(
            *m_h->editor, [] {}, [&] { m_h->editor->openView(); });
        QVERIFY(m_h->editor->GroupBox1->isEnabled());
        // An add after a view offers the two requisitions again, with none chosen.
        m_h->editor->prepareAdd();
        QCOMPARE(m_h->editor->LCB_id_doc->count(), 2);
        QVERIFY(m_h->editor->LCB_id_doc->currentText().isEmpty());
    }

    // The restricted operator accepts on a double-click: with the built-in
    // account by its login, with personal accounts by the server's role,
    // whatever the account is called.
    void restrictedDoubleClickAcceptsInstead_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("accepts");
        // The first two rows must accept. The third is an operator whose login looks like a
        // restricted one; it must get the ordinary view.
        QTest::newRow("restricted login, built-in account")
            << "otk2" << int(OperatorRole::RestrictedOperator) << true;
        QTest::newRow("inspector account of any name")
            << "ivanov" << int(OperatorRole::RestrictedOperator) << true;
        QTest::newRow("operator account named like a restricted login")
            << "otk1" << int(OperatorRole::Operator) << false;
    }
    void restrictedDoubleClickAcceptsInstead()
    {
        QFETCH(QString, login);
        QFETCH(int, role);
        QFETCH(bool, accepts);
        m_h->addRecord("(102, 1, 1, 12.5, 2, 0, '2024-03-04', 1, 0, 7, '2024-03-04', 'no', 0, "
                       "1, 100)");
        m_h->admin.exec("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, f_qty_use) "
                        "values (1, 20, 1)");
        // Both the login and the role are set on the journal before the view is requested.
        m_h->journal->LoginName = login;
        m_h->journal->applyRole(accessFor(static_cast<OperatorRole>(role)));
        bool shown = false;
        // The same timer guard as in changeOfAnAcceptedRecordOpensNothing: shown is true only if
        // the dialog opened.
        QTimer::singleShot(0, m_h->editor.get(), [&] {
            shown = m_h->editor->isVisible();
            m_h->editor->reject();
        });
        m_h->editor->openView();
        // Accepting means no dialog and the record turned 'ok'; otherwise the view was shown and
        // the record stays unaccepted.
        QCOMPARE(shown, !accepts);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena where ok = 'ok'"),
                 accepts ? 1 : 0);
    }

    void journalButtonsOpenTheEditor()
    {
        // Only the first opener is wired, to openAdd, and the journal's Button1 triggers it; the
        // title is captured while the dialog is open.
        m_h->journal->setRecordOpeners({[&] { m_h->editor->openAdd(); }, {}, {}, {}, {}});
        QString title;
        whileModal(
            *m_h->editor, [&] { title = m_h->editor->windowTitle(); },
            [&] { m_h->journal->Button1->click(); });
        QCOMPARE(title, QStringLiteral("Заведение новой позиции"));
        // Closing leaves the lists closed and the header open.
        QVERIFY(!m_h->editor->requisitions().v_mnf_requisition.isOpen());
        QVERIFY(!m_h->editor->requisitions().v_mnf_requisition_item.isOpen());
        QCOMPARE(m_h->editor->brigade().fio_smena_gds.param("s_id").toInt(), -1);
    }

    void fieldsAreNamedByTheirLabelsAndReachedInOrder()
    {
        RecordEditor& e = *m_h->editor;
        e.prepareAdd();
        e.show();
        // The accessible name read through QAccessible is compared with the text of each field's
        // label.
        const auto nameOf = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(e.LCB_id_doc), QStringLiteral("Заявка"));
        QCOMPARE(nameOf(e.LCB_id_doc_item), QStringLiteral("Строка"));
        QCOMPARE(nameOf(e.Edit1), QStringLiteral("ФИО"));
        QCOMPARE(nameOf(e.Edit3), QStringLiteral("Кол-во"));
        QCOMPARE(nameOf(e.Edit6), QStringLiteral("Время"));
        QCOMPARE(nameOf(e.DTimeP), QStringLiteral("Дата"));
        QCOMPARE(nameOf(e.Edit4), QStringLiteral("Брак"));
        QCOMPARE(nameOf(e.Edit8), QStringLiteral("Цена"));

        QStringList order;
        // Tab order is walked from LCB_id_doc along the focus chain for eight stops. Widgets
        // without tab focus, disabled ones and the inner edit of a QDateEdit are skipped, so
        // Button3 and Button4 come between the line and the quantity.
        QWidget* w = e.LCB_id_doc;
        for (int i = 0; i < 8; ++i, w = w->nextInFocusChain()) {
            // The date picker's own edit field is part of the picker.
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
                   qobject_cast<QDateEdit*>(w->parentWidget()))
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, (QStringList{"LCB_id_doc", "LCB_id_doc_item", "Button3", "Button4", "Edit3",
                                     "Edit6", "DTimeP", "Edit4"}));

        // The "..." buttons open their pickers from the keyboard.
        EditorHarness::choose(*e.LCB_id_doc, "Заявка № 101/24");
        // Space on the focused "..." button opens the worker picker; inside it, worker 103 is made
        // current and Button2 takes it, which fills Edit1.
        whileModal(
            m_h->refbooks->workers,
            [&] {
                QVERIFY(m_h->app.data.Workers.locate("id", "103"));
                m_h->refbooks->workers.Button2->click();
            },
            [&] {
                e.Button3->setFocus();
                QTest::keyClick(e.Button3, Qt::Key_Space);
            });
        QCOMPARE(e.Edit1->text(), QStringLiteral("Сидоров С.С."));
        // Return does the same, here for worker 101.
        whileModal(
            m_h->refbooks->workers,
            [&] {
                QVERIFY(m_h->app.data.Workers.locate("id", "101"));
                m_h->refbooks->workers.Button2->click();
            },
            [&] {
                e.Button3->setFocus();
                QTest::keyClick(e.Button3, Qt::Key_Return);
            });
        QCOMPARE(e.Edit1->text(), QStringLiteral("Иванов И.И."));
        e.hide();
    }

    void typedFieldsFollowTheirRules()
    {
        RecordEditor& e = *m_h->editor;
        e.prepareAdd();
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.Edit3->setFocus();
        // Edit3 takes "2.5x" as 2,5: the dot becomes a comma and the letter is dropped.
        QTest::keyClicks(e.Edit3, "2.5x");
        QCOMPARE(e.Edit3->text(), QStringLiteral("2,5"));
        e.Edit4->setFocus();
        e.Edit4->clear();
        // Edit4 takes digits only, so "1,a2" becomes 12.
        QTest::keyClicks(e.Edit4, "1,a2");
        QCOMPARE(e.Edit4->text(), QStringLiteral("12"));
        // Once emptied and left, Edit4 falls back to 0.
        e.Edit4->clear();
        e.Edit6->setFocus();
        QCOMPARE(e.Edit4->text(), QStringLiteral("0"));
        e.hide();
    }

    void escapeClosesLikeExit()
    {
        m_h->editor->prepareAdd();
        // Esc leaves the dialog as the exit button does, and both the materials and the
        // requisitions queries end up closed.
        whileModal(
            *m_h->editor, [&] { QTest::keyClick(m_h->editor.get(), Qt::Key_Escape); },
            [&] { m_h->editor->exec(); });
        QVERIFY(!m_h->editor->smena_gds_use.isOpen());
        QVERIFY(!m_h->editor->requisitions().v_mnf_requisition.isOpen());
    }

    // A view that fails partway leaves nothing disabled for the next opening.
    void failedViewLeavesTheNextAddOpen()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 2, 0, '2024-03-04', 1, 0, 7, '2024-03-04', 'no', 0, "
                       "1, 100)");
        // The brigade is the last thing a view reads.
        m_h->admin.exec("alter table accounts_dep.person_temp rename to person_temp_away");
        // With person_temp renamed, the view fails at its last read; guard.run returns false and
        // one error is reported.
        const bool opened = m_h->app.context.guard.run([&] { m_h->editor->openView(); });
        // The table is renamed back before any assertion, so a failing check cannot leave it
        // missing for later cases.
        m_h->admin.exec("alter table accounts_dep.person_temp_away rename to person_temp");
        QVERIFY(!opened);
        QCOMPARE(m_h->app.messages.errors.size(), 1);

        RecordEditor& e = *m_h->editor;
        // The add after the failed view must enable the fields and save and disable materials and
        // brigade, as a normal add does.
        e.prepareAdd();
        QVERIFY(e.GroupBox1->isEnabled());
        QVERIFY(e.Button1->isEnabled());
        QVERIFY(!e.Button5->isEnabled()); // materials wait for the first save
        QVERIFY(!e.Button7->isEnabled());
        QVERIFY(!e.DBGrid2->isEnabled());

        // A change opening after the failed view has its materials open.
        QVERIFY(e.prepareChange());
        QVERIFY(e.GroupBox1->isEnabled());
        QVERIFY(e.Button5->isEnabled());
        QVERIFY(e.DBGrid1->isEnabled());
    }

private:
    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestRecordEditor)
#include "tst_RecordEditor.moc"
