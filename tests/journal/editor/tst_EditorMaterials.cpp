/*
 * Drives the record editor's material dialog and brigade buttons the way an operator does, against
 * a record that init creates and saves anew for each test. whileModal runs its first function
 * while the dialog opened by its second function is shown modally, so the choices and clicks
 * inside a dialog sit in that first function. The admin connection plays the other operator, reads
 * single values through count, and takes recordsSnapshot before a refused action so the test can
 * show that nothing changed. Errors and questions shown to the operator collect in app.messages,
 * and messages.answers supplies the replies to questions.
 */
#include "EditorFixture.h"
#include "db/Query.h"
#include "editor/Brigade.h"
#include "editor/MaterialDialog.h"
#include "records/EditorSql.h"

#include <QTableView>

namespace {
// Expected when the server's dividing function cannot be called during "Сохранить".
const QString saveFailed = "Невозможно сохранить данные в БД!";
// Expected exactly once for each write attempted after another operator has accepted the record.
const QString acceptedMeanwhile =
    "Позиция уже принята или удалена другим оператором. Изменения не сохранены!";
} // namespace

class TestEditorMaterials : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_h = std::make_unique<EditorHarness>();
        // The record has 10 pieces over 8 hours. It is saved with Button1 so that RecordId exists,
        // because the material and brigade rows are written against that id.
        m_h->fillNew("1.", 1, "10", "8");
        m_h->editor->Button1->click();
        QVERIFY(m_h->editor->RecordId > 0);
    }
    void cleanup() { m_h.reset(); }

    void goodsProposeTheirConsumption_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("lots");
        // Each row names the goods to choose, the consumption the dialog proposes, and the lots
        // listed for those goods.
        QTest::newRow("by mass") << "Лист стальной"
                                 << "7,5" << QStringList{"пл. 4711, Склад металла, от 10.01.2024"};
        QTest::newRow("paint, small letters")
            << "Эмаль ral 7035"
            << "0,5" << QStringList{"пл. 88, Склад ЛКМ, от 10.01.2024"};
    }
    void goodsProposeTheirConsumption()
    {
        QFETCH(QString, goods);
        QFETCH(QString, proposed);
        QFETCH(QStringList, lots);
        MaterialDialog& dialog = m_h->editor->materialDialog();
        QString shown;
        QStringList listed;
        // The dialog is never confirmed here, so choosing goods alone must write no consumption
        // row, which the last check confirms.
        whileModal(
            dialog,
            [&] {
                EditorHarness::choose(*dialog.LCB_id_gds_use, goods);
                shown = dialog.Edit7->text();
                listed = columnTexts(*dialog.DBGrid1, 0);
            },
            [&] { m_h->editor->Button5->click(); });
        QCOMPARE(shown, proposed);
        QCOMPARE(listed, lots);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena_gds_use"), 0);
    }

    void consumptionIsCheckedAgainstTheLot_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // The steel lot holds 7,5, so consuming exactly all of it is accepted and closes the
        // dialog, while 7,501 is over by 0,001 and is refused.
        QTest::newRow("the whole lot") << "7,5"
                                       << "";
        QTest::newRow("over the lot") << "7,501"
                                      << "Расход ТМЦ не может быть больше партии!";
        QTest::newRow("nothing") << "0"
                                 << "Расход ТМЦ не может быть 0!";
        // An empty field is refused with the same text as 0.
        QTest::newRow("empty") << ""
                               << "Расход ТМЦ не может быть 0!";
        // Text that got past the field's filters some other way.
        QTest::newRow("negative") << "-2"
                                  << "Поле «Расход» не может быть отрицательным!";
        // Exponent notation is refused as not a number, and the message names the field.
        QTest::newRow("exponent") << "1e0"
                                  << "\"1e0\" не является числом (Расход)";
    }
    void consumptionIsCheckedAgainstTheLot()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        MaterialDialog& dialog = m_h->editor->materialDialog();
        bool stayedOpen = false;
        whileModal(
            dialog,
            [&] {
                EditorHarness::choose(*dialog.LCB_id_gds_use, "Лист стальной");
                dialog.Edit7->setText(typed);
                dialog.Button1->click();
                stayedOpen = dialog.isVisible();
            },
            [&] { m_h->editor->Button5->click(); });
        // value(0) gives an empty text when nothing was shown, so the accepted row compares empty
        // with empty.
        QCOMPARE(m_h->app.messages.errors.value(0).text, refusal);
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        // A line is written only when the value was accepted.
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena_gds_use"),
                 refusal.isEmpty() ? 1 : 0);
    }

    // The lot chosen was used up by another operator meanwhile: the write is
    // refused with what is left, and no other lot takes its place unseen.
    void lotUsedUpMeanwhileIsRefusedAndNotReplaced()
    {
        // A second lot of the same goods, holding 5, is added a day after lot 30. Once lot 30 is
        // used up, 4 pieces would fit in lot 32, so this checks that the write is not moved to it
        // unseen.
        m_h->admin.exec("insert into cmn_gds_and_srv.consignment(id, id_gds, s_heat_no, s_store, "
                        "f_qty, d_date) values (32, 20, '4712', 'Склад металла', 5, '2024-01-11')");
        MaterialDialog& dialog = m_h->editor->materialDialog();
        QStringList refusals;
        bool stayedOpen = false;
        whileModal(
            dialog,
            [&] {
                EditorHarness::choose(*dialog.LCB_id_gds_use, "Лист стальной");
                // The dialog first picks lot 30, which is still whole at this point.
                QCOMPARE(dialog.v_id_cons_use.integer("id"), 30);
                // All 7,5 of lot 30 is consumed for this record through the admin connection after
                // the dialog has chosen the lot.
                m_h->admin.exec(QStringLiteral("insert into accounts_dep.smena_gds_use(id_smena, "
                                               "id_gds_use, f_qty_use, id_cons_use) values "
                                               "(%1, 20, 7.5, 30)")
                                    .arg(m_h->editor->RecordId)); // another operator
                dialog.Edit7->setText("4");                       // lot 32 would hold it
                // The first press is refused with the lot's remainder added on a second line. The
                // second press is refused with the plain text only. The dialog stays open both
                // times.
                dialog.Button1->click();
                dialog.Button1->click();
                stayedOpen = dialog.isVisible();
            },
            [&] { m_h->editor->Button5->click(); });
        for (const auto& shown : m_h->app.messages.errors)
            refusals << shown.text;
        QCOMPARE(refusals, (QStringList{"Расход ТМЦ не может быть больше партии!\n"
                                        "В партии осталось 0.",
                                        "Расход ТМЦ не может быть больше партии!"}));
        QVERIFY(stayedOpen);
        // Nothing was written against the other lot.
        QCOMPARE(
            m_h->count("select count(*) from accounts_dep.smena_gds_use where id_cons_use = 32"),
            0);
    }

    void goodsMustBeChosen()
    {
        // Pressing Button1 with no goods chosen is refused.
        MaterialDialog& dialog = m_h->editor->materialDialog();
        whileModal(
            dialog, [&] { dialog.Button1->click(); }, [&] { m_h->editor->Button5->click(); });
        QCOMPARE(m_h->app.messages.errors.value(0).text,
                 QStringLiteral("Все поля должны быть заполнены!"));
    }

    void addedLineIsListedAndTheRecordCanBeAccepted()
    {
        // Consuming the whole 7,5 leaves the lot at 0, which the lot column shows.
        addSteel("7,5");
        QTableView& grid = *m_h->editor->DBGrid1;
        QCOMPARE(columnTexts(grid, 0), QStringList{"Лист стальной"});
        QCOMPARE(columnTexts(grid, 1), QStringList{"пл. 4711, Склад металла, ост. 0"});
        QCOMPARE(columnTexts(grid, 2), QStringList{"7,5"});
        // count returns the single value of its query, so this reads the lot id of the one line
        // written.
        QCOMPARE(m_h->count("select id_cons_use from accounts_dep.smena_gds_use"), 30);
        // The next opening of the dialog starts afresh.
        QVERIFY(m_h->editor->materialDialog().LCB_id_gds_use->currentText().isEmpty());
        QCOMPARE(m_h->editor->materialDialog().Edit7->text(), QStringLiteral("0"));

        // The journal's Button5Click accepts the record. The material line must not stop the
        // acceptance, and the record ends with ok = 'ok'.
        m_h->journal->Button5Click(); // "Принять"
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena where ok = 'ok'"), 1);
    }

    // The list shows each line's lot with what is left of it after every
    // record's consumption, and also a line taken from no lot.
    void materialListShowsTheLotsRemainder()
    {
        // Two lines are inserted directly: 5 taken from lot 30, and 1.25 of paint with no lot.
        m_h->admin.exec(QStringLiteral("insert into accounts_dep.smena_gds_use(id_smena, "
                                       "id_gds_use, f_qty_use, id_cons_use) values "
                                       "(%1, 20, 5, 30), (%1, 21, 1.25, null)")
                            .arg(m_h->editor->RecordId));
        // The editor's own material query is run on the application's connection for this record.
        db::Query q(m_h->app.data.ADO_DB, editor_sql::materials());
        q.setParam("id_smena", m_h->editor->RecordId);
        q.open();
        QStringList rows;
        // Rows are numbered from 1, and goToRow fails past the last row, which ends the loop.
        for (int row = 1; q.goToRow(row); ++row)
            rows << QStringList{q.text("s_caption"), q.text("s_cons_use_hl"), q.text("f_qty_use")}
                        .join(QLatin1Char('|'));
        // Sorting makes the check independent of the order the query returns.
        rows.sort();
        // Lot 30 had 7,5 and 5 was taken, so it shows 2,5 left. The line with no lot has an empty
        // lot text.
        QCOMPARE(rows, (QStringList{"Лист стальной|пл. 4711, Склад металла, ост. 2,5|5",
                                    "Эмаль ral 7035||1.25"}));
    }

    void deletingTheLastLineLeavesAnEmptyList()
    {
        // Two lines are added so that deleting the second one shows which row becomes current
        // afterwards.
        addSteel("2");
        addSteel("1");
        QCOMPARE(m_h->editor->smena_gds_use.rowCount(), 2);
        m_h->editor->smena_gds_use.goToRow(2);
        m_h->editor->Button6->click();
        QCOMPARE(m_h->editor->smena_gds_use.rowCount(), 1);
        QCOMPARE(m_h->editor->smena_gds_use.rowNumber(), 1);
        m_h->editor->Button6->click();
        QCOMPARE(m_h->editor->smena_gds_use.rowCount(), 0);
        // None of the three presses showed an error or asked a question.
        m_h->editor->Button6->click(); // an empty list: nothing happens
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QVERIFY(m_h->app.messages.questions.isEmpty());
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena_gds_use"), 0);
    }

    void sameMemberTwiceMakesTwoRows()
    {
        // The same worker picked twice is kept as two brigade rows.
        m_h->pickWorker(*m_h->editor->Button7, 103);
        m_h->pickWorker(*m_h->editor->Button7, 103);
        QCOMPARE(columnTexts(*m_h->editor->DBGrid2, 0),
                 (QStringList{"Сидоров С.С.", "Сидоров С.С."}));
        // Closing the worker list without a choice adds nobody.
        whileModal(
            m_h->refbooks->workers, [] {}, [&] { m_h->editor->Button7->click(); });
        QCOMPARE(m_h->count("select count(*) from accounts_dep.person_temp"), 2);
    }

    void brigadeRemoveTakesTheMemberNotAMaterial()
    {
        addSteel("1");
        m_h->pickWorker(*m_h->editor->Button7, 103);
        m_h->pickWorker(*m_h->editor->Button7, 104);
        // Row 1 of the brigade is worker 103. Removing him must leave worker 104, and must leave
        // the one material line both in the database and in the editor's list.
        m_h->editor->brigade().fio_smena_gds.goToRow(1);
        m_h->editor->Button8->click();
        QCOMPARE(columnTexts(*m_h->editor->DBGrid2, 0), QStringList{"Абрамов А.А."});
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena_gds_use"), 1);
        QCOMPARE(m_h->editor->smena_gds_use.rowCount(), 1);
    }

    void saveDividesTheOutputAndCloses()
    {
        m_h->pickWorker(*m_h->editor->Button7, 102);
        m_h->pickWorker(*m_h->editor->Button7, 103);
        // With both members and no hours, the 10 pieces are divided equally, 5 each, and the total
        // stays 10.
        QVERIFY(!m_h->editorOpenAfterSave());
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count("select sum(kol_vo) from accounts_dep.smena"), 10);
        QCOMPARE(m_h->count("select kol_vo from accounts_dep.smena where w_id = 103"), 5);
    }

    void saveClosesEvenWhenTheServerRefuses()
    {
        m_h->pickWorker(*m_h->editor->Button7, 102);
        m_h->pickWorker(*m_h->editor->Button7, 103);
        // The dividing function is renamed so the server fails the save. The name is restored
        // before any check, because a failing QVERIFY returns at once and would otherwise leave
        // the function renamed.
        m_h->admin.exec("alter function accounts_dep.divide_between_person(t_id) "
                        "rename to divide_away");
        const bool open = m_h->editorOpenAfterSave();
        m_h->admin.exec("alter function accounts_dep.divide_away(t_id) "
                        "rename to divide_between_person");
        QVERIFY(!open);
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, saveFailed);
        // The record is left as one row, undivided, although the editor closed.
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena"), 1);
    }

    // Another operator accepts the record while the editor is open on it: each
    // write of the materials and the brigade says so once and writes nothing.
    void writesRefuseARecordAcceptedMeanwhile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("materials, add") << "Button5";
        QTest::newRow("materials, remove") << "Button6";
        QTest::newRow("brigade, add") << "Button7";
        QTest::newRow("brigade, remove") << "Button8";
        QTest::newRow("brigade, save") << "Button9";
    }
    void writesRefuseARecordAcceptedMeanwhile()
    {
        QFETCH(QString, button);
        addSteel("1");
        m_h->pickWorker(*m_h->editor->Button7, 102);
        // Another operator accepts the record through the admin connection, and the snapshot is
        // taken after that.
        m_h->admin.exec("select accounts_dep.smena__accept_row(" +
                        QString::number(m_h->editor->RecordId) + ")");
        const QString before = m_h->admin.recordsSnapshot();
        // Earlier messages are cleared so that only the refusal of the one write is counted.
        m_h->app.messages.errors.clear();
        // Buttons that open a dialog or save go through the helpers. The remove buttons are found
        // by object name and clicked directly.
        if (button == "Button5")
            addSteel("2");
        else if (button == "Button7")
            m_h->pickWorker(*m_h->editor->Button7, 103);
        else if (button == "Button9")
            QVERIFY(!m_h->editorOpenAfterSave());
        else
            m_h->editor->findChild<QPushButton*>(button)->click();
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(m_h->app.messages.errors[0].text, acceptedMeanwhile);
        QCOMPARE(m_h->admin.recordsSnapshot(), before);
    }

    // A member added while the server had ended the session is not written,
    // and the operator reads that the action must be repeated.
    void memberAddedAfterTheSessionEndedIsToldToBeRepeated()
    {
        whileModal(
            m_h->refbooks->workers,
            [&] {
                QVERIFY(m_h->app.data.Workers.locate("id", "103"));
                // The application's session ends while the worker list is open, before the choice
                // is confirmed.
                m_h->admin.endSessionOf(m_h->app.data.ADO_DB); // a server restart
                m_h->refbooks->workers.Button2->click();
            },
            [&] { m_h->editor->Button7->click(); });
        QCOMPARE(m_h->app.messages.errors.size(), 1);
        QCOMPARE(
            m_h->app.messages.errors[0].text,
            QStringLiteral("Связь с сервером была потеряна и восстановлена. Повторите действие."));
        // No brigade member was written.
        QCOMPARE(m_h->count("select count(*) from accounts_dep.person_temp"), 0);
    }

    // A brigade that leaves out the record's own worker would take his whole
    // output: the operator is asked first, and "Нет" writes nothing.
    void brigadeWithoutTheOwnWorkerAsksFirst()
    {
        // The record's own worker, 102, is left out of the brigade.
        m_h->pickWorker(*m_h->editor->Button7, 103);
        m_h->pickWorker(*m_h->editor->Button7, 104);
        // The first question is answered "Нет", so the editor stays open and nothing changes.
        m_h->app.messages.answers = {false};
        const QString before = m_h->admin.recordsSnapshot();
        QVERIFY(m_h->editorOpenAfterSave());
        QCOMPARE(m_h->app.messages.questions.size(), 1);
        QCOMPARE(m_h->app.messages.questions[0].title, QStringLiteral("Бригада"));
        QVERIFY(m_h->app.messages.questions[0].text.startsWith("Рабочего позиции нет в бригаде"));
        QCOMPARE(m_h->admin.recordsSnapshot(), before);

        // Answered "Да", the second save asks again, closes the editor, and gives all 10 pieces to
        // workers 103 and 104, leaving no row for worker 102.
        m_h->app.messages.answers = {true};
        QVERIFY(!m_h->editorOpenAfterSave());
        QCOMPARE(m_h->app.messages.questions.size(), 2);
        QCOMPARE(m_h->count("select count(*) from accounts_dep.smena where w_id = 102"), 0);
        QCOMPARE(m_h->count("select sum(kol_vo) from accounts_dep.smena"), 10);
        QVERIFY(m_h->app.messages.errors.isEmpty());
    }

private:
    // Chooses the steel and confirms the given quantity inside the dialog opened by the editor's
    // Button5. It does not check whether the dialog accepted the value.
    void addSteel(const QString& quantity)
    {
        MaterialDialog& dialog = m_h->editor->materialDialog();
        whileModal(
            dialog,
            [&] {
                EditorHarness::choose(*dialog.LCB_id_gds_use, "Лист стальной");
                dialog.Edit7->setText(quantity);
                dialog.Button1->click();
            },
            [&] { m_h->editor->Button5->click(); });
    }

    std::unique_ptr<EditorHarness> m_h;
};

QTEST_MAIN(TestEditorMaterials)
#include "tst_EditorMaterials.moc"
