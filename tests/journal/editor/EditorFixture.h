#pragma once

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

// Besides the common fixture (workers 101-104 with person ids 1-4, products
// 1 КП-120 and 2 ПС-40, operations 1 and 2):
//   operation 3: КП-120, Сварка, finished goods, norm 10;
//   goods 10 and 11 are the products, 20 sheet steel, 21 paint "Эмаль ral 7035";
//   product 1 weighs 0,75 per piece and takes 0,05 of paint;
//   requisition 1 "101/24" with line 100 (КП-120, 10 pieces) and line 101
//   (ПС-40, no limit); requisition 2 "102/24" is closed (no longer offered),
//   line 200 (КП-120); requisition 3 "103/24" has no lines;
//   lot 30 of sheet steel holds 7,5, lot 31 of paint 2.
inline void addEditorFixture(testdb::Admin& admin)
{
    admin.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (3, 2, 0, 1)");
    admin.exec("insert into accounts_dep.norm(o_id, norma, price, prize) values (3, 10, 10, 0)");
    admin.exec("insert into cmn_gds_and_srv.gds(id, s_code, s_caption, s_group_tmc, s_unit, "
               "id_izdel) values (10, '40.001', 'Кронштейн КП-120', 'Готовая продукция', 'шт', 1),"
               "(11, '40.002', 'Панель ПС-40', 'Готовая продукция', 'шт', 2),"
               "(20, '10.01', 'Лист стальной', 'Металлопрокат', 'кг', null),"
               "(21, '20.01', 'Эмаль ral 7035', 'ЛКМ', 'кг', null)");
    admin.exec("insert into cmn_gds_and_srv.gds_attr(id, f_mass, f_color_qty, f_min_qty) values "
               "(1, 0.75, 0.05, 10)");
    admin.exec("insert into mnf_doc.doc(id, s_number, d_date, b_closed) values "
               "(1, '101/24', '2024-03-01', false), (2, '102/24', '2024-02-01', true),"
               "(3, '103/24', '2024-03-02', false)");
    admin.exec("insert into mnf_doc.doc_item(id, id_doc, n_line, id_gds, f_qty) values "
               "(100, 1, 1, 10, 10), (101, 1, 2, 11, 0), (200, 2, 1, 10, 0)");
    admin.exec("insert into cmn_gds_and_srv.consignment(id, id_gds, s_heat_no, s_store, f_qty, "
               "d_date) values (30, 20, '4711', 'Склад металла', 7.5, '2024-01-10'),"
               "(31, 21, '88', 'Склад ЛКМ', 2, '2024-01-10')");
}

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
