/*
 * Qt Test cases for the record editor's History panel, which lists the server's audit entries for
 * a record, newest first. Each case starts from an emptied piecework_audit.history. It makes
 * changes through the editor or the journal on the application connection and through the admin
 * connection, then compares the shown entries with what the server stored. Add mode, a server
 * without the audit schema and folding the list are covered too.
 */
#include "EditorFixture.h"
#include "db/Command.h"
#include "editor/RecordHistory.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The list's entries, newest first: operator | action | changes.
QStringList shownEntries(const RecordHistory& history)
{
    // Columns 1 to 3 of each top-level item are joined; column 0, the time, is checked on its own.
    QStringList entries;
    for (int i = 0; i < history.HistoryList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = history.HistoryList->topLevelItem(i);
        entries << QStringList{item->text(1), item->text(2), item->text(3)}.join(" | ");
    }
    return entries;
}

} // namespace

// "История" of the record editor: the server's entries of the record, read
// back after changes made through the editor and the journal themselves.
class TestRecordHistory : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_h = std::make_unique<EditorHarness>();
        // The audit table is emptied so each case sees only its own entries.
        m_h->admin.exec("truncate piecework_audit.history");
        // The admin connection names itself admin, so its entries can be told apart from the
        // editor's.
        m_h->admin.exec("set application_name to 'admin'");
        // In built-in mode the operator's login reaches the server this way.
        db::Command(m_h->app.data.ADO_DB, "set application_name to 'ivanov'").execute();
        // The application connection's session_user is kept, because entries show it in
        // parentheses after the operator's name.
        db::Query account(m_h->app.data.ADO_DB, "select session_user as name");
        account.open();
        m_account = account.text("name");
    }
    void cleanup() { m_h.reset(); }

    void changeThroughTheEditorShowsOldAndNewValues()
    {
        const int id = m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 8, "
                                      "'2024-03-04', 'no', 0, 1, 100)");
        QVERIFY(m_h->editor->prepareChange());
        // In change mode the panel is visible and already holds one entry, the record's insertion.
        QVERIFY(m_h->editor->History->isVisibleTo(m_h->editor.get()));
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 1);
        m_h->editor->Edit3->setText("9,5");
        m_h->editor->Edit6->setText("10");
        // The save adds an entry that the open editor shows at once, at the top.
        m_h->editor->Button1->click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        // The open editor shows the new entry at once, and so does the next opening.
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 2);
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItem(0)->text(2),
                 QStringLiteral("изменение"));

        // Opening the change again reads the history afresh from the server.
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", id));
        QVERIFY(m_h->editor->prepareChange());
        const QStringList entries = shownEntries(*m_h->editor->History);
        QCOMPARE(entries.size(), 2);
        // The update entry lists only the changed fields, one per line as old → new, with the
        // decimal comma.
        QCOMPARE(entries.at(0), QStringLiteral("ivanov (%1) | изменение | Кол-во: 4 → 9,5\n"
                                               "Время: 8 → 10")
                                    .arg(m_account));
        QVERIFY2(entries.at(1).contains(" | добавление | Рабочий: 102\n"),
                 qPrintable(entries.at(1)));
        // The time column holds day.month.year hours:minutes.
        const QString time = m_h->editor->History->HistoryList->topLevelItem(0)->text(0);
        QVERIFY2(
            QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(time).hasMatch(),
            qPrintable(time));
        // The toggle's caption carries the number of entries. The server query below checks that
        // old_values and new_values hold only time and kol_vo, with 9.5 written with a dot.
        QCOMPARE(m_h->editor->History->HistoryToggle->text(), QStringLiteral("История (2)"));
        // The same as the server holds it.
        QCOMPARE(m_h->admin
                     .scalar(QString("select old_values::text || ' ' || new_values::text "
                                     "from piecework_audit.history where record_id = %1 "
                                     "and action = 'update'")
                                 .arg(id))
                     .toString(),
                 QStringLiteral(R"({"time": 8, "kol_vo": 4} {"time": 10, "kol_vo": 9.5})"));
    }

    void acceptanceAndMaterialsAppearInTheView()
    {
        const int id = m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 8, "
                                      "'2024-03-04', 'no', 0, 1, 100)");
        // The material row is added on the admin connection, so its entry carries the admin's
        // name.
        m_h->admin.exec(QString("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, "
                                "f_qty_use, id_cons_use) values (%1, 20, 1.5, 30)")
                            .arg(id));
        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", id));
        // Button5Click accepts the journal's current row, as the count of 'ok' rows below
        // confirms.
        m_h->journal->Button5Click();
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->count(QString("select count(*) from accounts_dep.smena where id = %1 and "
                                    "ok = 'ok'")
                                .arg(id)),
                 1);

        QVERIFY(m_h->journal->CurrentShiftQuery().locate("id", id));
        QVERIFY(m_h->editor->prepareView());
        QStringList entries = shownEntries(*m_h->editor->History);
        // Three entries: the insertion, the material and the acceptance, with the acceptance
        // first.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0),
                 QStringLiteral("ivanov (%1) | принятие | Принято: нет → да").arg(m_account));
        // The expected admin name is built as admin followed by the admin connection's
        // session_user in parentheses, the same form the application's entries take.
        QCOMPARE(
            entries.at(1),
            QStringLiteral("admin | расход ТМЦ: добавление | ТМЦ: 20\nПартия: 30\n"
                           "Расход: 1,5\nЗапись: %1")
                .arg(id)
                .replace("admin",
                         "admin (" + m_h->admin.scalar("select session_user").toString() + ")"));
    }

    void addModeHasNoHistory()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 8, '2024-03-04', 'no', 0, 1, "
                       "100)");
        QVERIFY(m_h->editor->prepareChange());
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 1);
        // Switching to add hides the panel and drops the changed record's entries.
        m_h->editor->prepareAdd();
        QVERIFY(!m_h->editor->History->isVisibleTo(m_h->editor.get()));
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 0);
    }

    // An older server keeps no history: the editor opens as before, the list empty.
    void serverWithoutHistoryLeavesTheListEmpty()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 8, '2024-03-04', 'no', 0, 1, "
                       "100)");
        // Renaming the schema hides the audit tables from the editor; the scope guard renames it
        // back even when an assertion returns early.
        m_h->admin.exec("alter schema piecework_audit rename to piecework_audit_away");
        const auto back = qScopeGuard([this] {
            m_h->admin.exec("alter schema piecework_audit_away rename to piecework_audit");
        });
        QVERIFY(m_h->editor->prepareChange());
        // No error is raised, the list stays empty in both change and view, and the toggle's
        // caption has no count.
        QVERIFY(m_h->app.messages.errors.isEmpty());
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 0);
        QCOMPARE(m_h->editor->History->HistoryToggle->text(), QStringLiteral("История"));
        QVERIFY(m_h->editor->prepareView());
        QCOMPARE(m_h->editor->History->HistoryList->topLevelItemCount(), 0);
    }

    void toggleFoldsTheList()
    {
        m_h->addRecord("(102, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 8, '2024-03-04', 'no', 0, 1, "
                       "100)");
        QVERIFY(m_h->editor->prepareChange());
        RecordHistory& history = *m_h->editor->History;
        // The list starts folded, and each click on the toggle flips it.
        QVERIFY(!history.HistoryList->isVisibleTo(&history));
        history.HistoryToggle->click();
        QVERIFY(history.HistoryList->isVisibleTo(&history));
        history.HistoryToggle->click();
        QVERIFY(!history.HistoryList->isVisibleTo(&history));
    }

private:
    std::unique_ptr<EditorHarness> m_h;
    QString m_account;
};

QTEST_MAIN(TestRecordHistory)
#include "tst_RecordHistory.moc"
