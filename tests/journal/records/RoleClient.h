#pragma once

#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "core/DataModule.h"
#include "db/Command.h"
#include "records/BrigadeStore.h"
#include "records/MaterialStore.h"
#include "records/RecordActions.h"
#include "records/RecordStore.h"
#include "timesheet/TimesheetStore.h"

// The client as one login: the data module on its connection and the stores
// the windows use.
struct RoleClient {
    explicit RoleClient(const QString& connectionString)
        : data(messages)
        , timesheet(data)
        , records(data, timesheet)
        , actions(data, messages, timesheet)
        , materials(data.ADO_DB)
        , brigade(data.ADO_DB)
    {
        data.ADO_DB.setConnectionString(connectionString);
        data.ADO_DB.open();
    }
    void exec(const QString& sql)
    {
        db::Command command(data.ADO_DB, sql);
        command.execute();
    }

    ScriptedMessages messages;
    DataModule data;
    TimesheetStore timesheet;
    RecordStore records;
    RecordActions actions;
    MaterialStore materials;
    BrigadeStore brigade;
};

// A record of one operation of product 1, as the editor saves it.
inline RecordValues recordOf(int worker, const QDate& date, double quantity)
{
    RecordValues values;
    values.w_id = worker;
    values.i_id = 1;
    values.o_id = 1;
    values.rate = 12.5;
    values.quantity = quantity;
    values.hours = 8;
    values.date = date;
    values.shift = 1;
    values.today = date;
    return values;
}

// Steel (goods 20) with its lot 30 of 7,5 kg, for the material lines of the fixtures.
inline void addSteelLot(testdb::Admin& admin)
{
    admin.exec("insert into cmn_gds_and_srv.gds(id, s_code, s_caption, s_group_tmc, s_unit) "
               "values (20, '10.01', 'Лист стальной', 'Металлопрокат', 'кг')");
    admin.exec("insert into cmn_gds_and_srv.consignment(id, id_gds, s_heat_no, s_store, f_qty, "
               "d_date) values (30, 20, '4711', 'Склад металла', 7.5, '2024-01-10')");
}
