#include "TestApp.h"
#include "TestDatabase.h"
#include "core/DataModuleSql.h"
#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <QtTest>

// The client's own statements run against the test database through ODBC.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_admin.reset();
        m_app.connectAsSys();
    }

    void sharedQueriesRun_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("fields");
        const QStringList journal{
            "id",     "data",        "smena",         "i_id",       "o_id",
            "w_id",   "cena",        "fio",           "marka",      "vid",
            "nmn",    "naimen",      "kol_vo",        "brak",       "summa",
            "prize",  "color",       "time",          "ok",         "vvod",
            "id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"};
        for (int shift = 1; shift <= 4; ++shift)
            QTest::addRow("Smena%d", shift) << sql::journalShift(shift) << journal;
        QTest::newRow("Workers") << sql::workers()
                                 << QStringList{"id", "fio", "p_id", "s_staffpos_hl"};
        QTest::newRow("Izdel") << sql::izdel() << QStringList{"marka", "id", "nom", "massa"};
        QTest::newRow("Oper") << sql::oper()
                              << QStringList{"marka", "vid", "naimen", "nmn",     "norma",
                                             "cena",  "id",  "i_id",   "oper_vid"};
        QTest::newRow("Vid_oper") << sql::vidOper() << QStringList{"id", "vid"};
        QTest::newRow("H_Tabel_2") << sql::hTabel(2) << QStringList{"fio", "w_id", "d31", "summ"};
        QTest::newRow("operations export")
            << "select izdel.MARKA, vid_oper.VID, oper.NAIMEN, "
               "iif(naimen=0,'Готовая продукция','Заготовки') as nmn, oper.CENA, oper.id, "
               "oper.i_id, oper.VID as oper_vid from OPER,IZDEL,VID_OPER where "
               "OPER.i_id=IZDEL.id and oper.vid=vid_oper.id order by izdel.marka, "
               "vid_oper.vid, oper.naimen"
            << QStringList{"marka", "vid", "naimen", "nmn", "cena", "id", "i_id", "oper_vid"};
        QTest::newRow("requisitions") << "select id, s_caption from accounts_dep.v_mnf_requisition"
                                      << QStringList{"id", "s_caption"};
        QTest::newRow("requisition lines")
            << "select id, id_doc, s_caption, id_gds, f_qty, s_gds_mc from "
               "accounts_dep.v_mnf_requisition_item"
            << QStringList{"id", "id_doc", "s_caption", "id_gds", "f_qty", "s_gds_mc"};
        QTest::newRow("goods") << "select * from accounts_dep.v_cmn_gds_in"
                               << QStringList{"id", "s_group_tmc", "s_code", "s_caption",
                                              "s_full_caption"};
        QTest::newRow("consignments left") << "select * from accounts_dep.show_cons_by_smena(0, 0)"
                                           << QStringList{"id", "s_full_caption", "f_cons_qty"};
        QTest::newRow("line of a record")
            << "select id::t_id, s_caption, 0::t_id as id_doc, 0::t_id as id_gds, 0::t_float as "
               "f_qty, 0::t_code as s_gds_mc from accounts_dep.get_doc_item_caption_by_smena(0)"
            << QStringList{"id", "s_caption", "id_doc", "id_gds", "f_qty", "s_gds_mc"};
    }
    void sharedQueriesRun()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, fields);
        db::Query q(m_app.data.ADO_DB, sql);
        q.setParam("data", QDate(2024, 3, 4));
        q.setParam("ok", "ta");
        q.setParam("mnth", 3);
        q.setParam("yea", 2024);
        q.open();
        for (const QString& field : fields)
            QVERIFY2(q.fieldIndex(field) >= 0, qPrintable(field));
    }

    // The workshop's server holds oper.cena as a column of its own, beside smena.cena.
    void operationRateIsARealColumn()
    {
        QCOMPARE(m_admin
                     .scalar("select data_type from information_schema.columns where "
                             "table_schema = 'accounts_dep' and table_name = 'oper' and "
                             "column_name = 'cena'")
                     .toString(),
                 QStringLiteral("double precision"));
        QCOMPARE(m_admin
                     .scalar("select count(*) from information_schema.columns where "
                             "table_schema = 'accounts_dep' and table_name = 'oper' and "
                             "column_name = 'cena_old'")
                     .toInt(),
                 0);
    }

    void operationsExportNamesTheKind()
    {
        db::Query q(m_app.data.ADO_DB,
                    "select iif(naimen=0,'Готовая продукция','Заготовки') as nmn "
                    "from OPER order by id");
        q.open();
        QCOMPARE(q.text("nmn"), QStringLiteral("Готовая продукция"));
        q.next();
        QCOMPARE(q.text("nmn"), QStringLiteral("Заготовки"));
    }

    void acceptanceRoutineMarksTheRecord()
    {
        m_admin.exec("insert into accounts_dep.smena(id, w_id, i_id, o_id, data, smena, ok) "
                     "values (50, 101, 1, 1, '2024-03-04', 1, 'no')");
        db::Command accept(m_app.data.ADO_DB, "select accounts_dep.smena__accept_row(:id)");
        accept.setParam("id", 50);
        accept.execute();
        QCOMPARE(m_admin.scalar("select ok from accounts_dep.smena where id = 50").toString(),
                 QStringLiteral("ok"));
    }

    void writesOutsideTheWorkshopSchemaFail_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("person") << "update cmn_contractor.person set s_caption = 'x'";
        QTest::newRow("movement") << "delete from hrms_movement.movement";
        QTest::newRow("requisition") << "insert into mnf_doc.doc(id, s_number) values (1, '1')";
        QTest::newRow("product attributes") << "delete from cmn_gds_and_srv.gds_attr";
    }
    void writesOutsideTheWorkshopSchemaFail()
    {
        QFETCH(QString, sql);
        db::Command command(m_app.data.ADO_DB, sql);
        try {
            command.execute();
            QFAIL("the write went through");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains("permission denied"), qPrintable(e.message()));
        }
    }

private:
    testdb::Admin m_admin;
    TestApp m_app;
};

QTEST_MAIN(TestSchema)
#include "tst_Schema.moc"
