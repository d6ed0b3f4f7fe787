#pragma once

// The statements of the output charts. They join and sum as the printed
// reports do, so that a chart's bars add up to a report's totals: the days to
// the money of "Детальный отчет по продукции" and the quantity of "Отчет по
// продукции", the workers to "Отчет по рабочим". Each returns the column
// naimen, on which the kind choice filters, and the parameters data1
// (inclusive) and data2 (exclusive).

namespace chart_data::sql {

inline constexpr char OutputByDay[] =
    "select smena.data as day, oper.naimen, sum(smena.kol_vo-smena.brak) as kolvo, "
    "sum((kol_vo-brak)*smena.cena) as summa from "
    "accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
    "izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and "
    "smena.data<:data2 and smena.data>=:data1 group by smena.data, oper.naimen "
    "order by smena.data";

inline constexpr char OutputByWorker[] =
    "select smena.w_id, person.s_caption fio, oper.naimen, "
    "sum(smena.kol_vo-smena.brak) as kolvo, sum((kol_vo-brak)*smena.cena) as summa from "
    "cmn_contractor.person "
    "person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper "
    "where w_id="
    "(case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::integer end) and "
    "izdel.id=smena.i_id and vid_oper.id=oper.vid and "
    "oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "
    "group by smena.w_id, fio, oper.naimen";

} // namespace chart_data::sql
