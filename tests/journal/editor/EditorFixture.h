#pragma once

#include "EditorData.h"
#include "TestApp.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "db/Query.h"
#include "editor/LookupCombo.h"
#include "editor/RecordEditor.h"
#include "journal/JournalWindow.h"
#include "refbooks/RefbookWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The journal of Monday 4 March 2024 with the editor and its pickers.
class EditorHarness {
public:
    static inline const QDate monday{2024, 3, 4};

    EditorHarness()
        : app(QDateTime(monday, QTime(10, 0)))
    {
        admin.reset();
        addEditorFixture(admin);
        app.logIn();
        journal = std::make_unique<JournalWindow>(app.context);
        refbooks = std::make_unique<RefbookWindows>(app.context);
        editor = std::make_unique<RecordEditor>(app.context, *journal, refbooks->workers,
                                                refbooks->operations);
        journal->FormActivate();
    }

    // Chooses an entry of a lookup list by its text, as the operator does.
    static void choose(LookupCombo& combo, const QString& text)
    {
        const int row = combo.findText(text, Qt::MatchStartsWith);
        QVERIFY2(row >= 0, qPrintable(text));
        combo.setCurrentIndex(row);
        emit combo.activated(row);
    }

    // Presses the brigade's "Сохранить" in the shown editor; whether it stayed open.
    bool editorOpenAfterSave()
    {
        bool open = true;
        whileModal(
            *editor,
            [&] {
                editor->Button9->click();
                open = editor->isVisible();
            },
            [&] { editor->exec(); });
        return open;
    }

    // Picks the worker with the given number in the worker list.
    void pickWorker(QPushButton& opener, int workerNumber)
    {
        whileModal(
            refbooks->workers,
            [&] {
                QVERIFY(app.data.Workers.locate("id", QString::number(workerNumber)));
                refbooks->workers.Button2->click();
            },
            [&] { opener.click(); });
    }

    // Picks an operation in the operations list; 0 takes the one it starts on.
    void pickOperation(int operationId = 0, QStringList* offered = nullptr)
    {
        whileModal(
            refbooks->operations,
            [&] {
                if (offered) {
                    for (int row = 0; row < app.data.Oper.rowCount(); ++row)
                        *offered << app.data.Oper.valueAt(row, app.data.Oper.fieldIndex("id"))
                                        .toString();
                }
                if (operationId != 0)
                    QVERIFY(app.data.Oper.locate("id", operationId));
                refbooks->operations.Button2->click();
            },
            [&] { editor->Button4->click(); });
    }

    // An add opening filled in: requisition 1, the given line, worker 102,
    // the operation, quantity and hours.
    void fillNew(const QString& line = "1.", int operationId = 1, const QString& quantity = "8",
                 const QString& hours = "8")
    {
        editor->prepareAdd();
        fillOpened(line, operationId, quantity, hours);
    }

    // The same in an add opening already on the screen.
    void fillOpened(const QString& line = "1.", int operationId = 1, const QString& quantity = "8",
                    const QString& hours = "8")
    {
        choose(*editor->LCB_id_doc, "Заявка № 101/24");
        choose(*editor->LCB_id_doc_item, line);
        pickWorker(*editor->Button3, 102);
        pickOperation(operationId);
        editor->Edit3->setText(quantity);
        editor->Edit6->setText(hours);
    }

    int count(const QString& sql) { return admin.count(sql); }
    // Another client's record of today's first shift, the journal reloaded.
    int addRecord(const QString& values)
    {
        admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                   "smena, color, time, vvod, ok, prize, id_doc, id_doc_item) values " +
                   values);
        journal->FormActivate();
        return count("select max(id) from accounts_dep.smena");
    }

    testdb::Admin admin;
    TestApp app;
    std::unique_ptr<JournalWindow> journal;
    std::unique_ptr<RefbookWindows> refbooks;
    std::unique_ptr<RecordEditor> editor;
};
