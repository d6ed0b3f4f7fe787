/*
 * The SQL text of each printed report, as compile-time strings that the layout classes point at
 * through their QuerySql member. Every statement over smena joins it to products, operations and
 * operation kinds, and bounds the shift date by :data1 inclusive and :data2 exclusive, the two
 * ends of a report period. The timesheet instead takes :mnth and :yea and reads the day columns of
 * h_tabel. The column aliases chosen here are the field names that the layouts' cells and sum
 * expressions refer to.
 */
#pragma once

// The statements of the printed reports, as the report windows run them. A
// person's code is read as a number only when it is one: another system's person
// with any other code matches no record instead of failing the report.

namespace layouts::sql {

// Sums each day column d1 to d31 per person into sd1 to sd31, which the timesheet layout prints
// and adds up into its total. Grouping is by fio alone, so people who share a caption end up on
// one line.
inline constexpr char Timesheet[] =
    "select person.s_caption fio,sum(d1) as sd1,sum(d2) as sd2,sum(d3) as sd3,sum(d4) as "
    "sd4, sum(d5) as sd5,sum(d6) as sd6,sum(d7) as sd7,sum(d8) as sd8,sum(d9) as sd9, "
    "sum(d10) as sd10,sum(d11) as sd11,sum(d12) as sd12,sum(d13) as sd13, sum(d14) as "
    "sd14,sum(d15) as sd15,sum(d16) as sd16,sum(d17) as sd17, sum(d18) as sd18,sum(d19) as "
    "sd19,sum(d20) as sd20,sum(d21) as sd21, sum(d22) as sd22,sum(d23) as sd23,sum(d24) as "
    "sd24,sum(d25) as sd25, sum(d26) as sd26,sum(d27) as sd27,sum(d28) as sd28,sum(d29) as "
    "sd29, sum(d30) as sd30,sum(d31) as sd31 from accounts_dep.h_tabel, "
    "cmn_contractor.person person where h_tabel.w_id="
    "(case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::t_integer end) and "
    "month=:mnth and year=:yea group by fio order by fio";

// Per person, product number, operation, kind and colour, kolvo counts the good pieces (kol_vo
// less brak) and summa is those pieces times the price. Ordering by fio and then nom keeps each
// worker's and each product's rows together for the layout's groups.
inline constexpr char WorkersReport[] =
    "select person.s_caption fio, sum(smena.kol_vo-smena.brak) as kolvo, "
    "sum((kol_vo-brak)*smena.cena) as summa,vid_oper.vid, izdel.nom, oper.naimen, color from "
    "cmn_contractor.person "
    "person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper "
    "where w_id="
    "(case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::integer end) and "
    "izdel.id=smena.i_id and vid_oper.id=oper.vid and "
    "oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 group by fio, "
    "izdel.nom, oper.naimen, vid_oper.vid, color order by fio, izdel.nom";

// The same totals without the person. mass is the product's unit massa times the good pieces,
// rounded to two places, so izdel.massa must be in the group by. For example, massa 0.25 and 10
// good pieces give 2.50.
inline constexpr char ProductsReport[] =
    "select sum(smena.kol_vo-smena.brak) as kolvo, vid_oper.vid, izdel.nom, oper.naimen, "
    "color,  round((izdel.massa*sum(smena.kol_vo-smena.brak))::numeric,2) as mass from "
    "accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
    "izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and "
    "smena.data<:data2 and smena.data>=:data1 group by izdel.nom,color, oper.naimen, "
    "vid_oper.vid, izdel.massa order by izdel.nom";

// Here kolvo counts every piece, with the rejects in brk, while summa still pays only good pieces.
// s_prize is prize percent of each row's pay: a prize of 10 on a pay of 200 gives 20.
inline constexpr char WorkerDetail[] =
    "select s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, sum(smena.kol_vo) as "
    "kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)* smena.cena) as summa, color, "
    "sum(prize*(kol_vo-brak)*smena.cena/100) as s_prize from cmn_contractor.person "
    "person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper "
    "where smena.o_id=oper.id and smena.w_id="
    "(case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::integer end) and "
    "smena.i_id=izdel.id and smena.o_id=oper.id and oper.vid=vid_oper.id and "
    "smena.data<:data2 and smena.data>=:data1 group by fio, marka, vid_oper.vid, "
    "oper.naimen, color order by fio, marka, vid_oper.vid, oper.naimen";

// Per product number and mark. Unlike ProductsReport, mass here weighs all pieces, rejects
// included.
inline constexpr char ProductDetail[] =
    "select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, sum(smena.kol_vo) as "
    "kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena) as summa, color, "
    "round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass from "
    "accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
    "smena.o_id=oper.id and smena.i_id=izdel.id and smena.o_id=oper.id and "
    "oper.vid=vid_oper.id and smena.data<:data2 and smena.data>=:data1 group by izdel.nom, "
    "marka, vid_oper.vid, oper.naimen, color,massa order by izdel.nom,marka, vid_oper.vid, "
    "oper.naimen";

// ProductDetail's columns plus s_number, the number of the document that each shift row points to
// through id_doc. Shift rows with no matching document drop out of the join. Ordering by s_number
// first lets the layout group by requisition.
inline constexpr char RequisitionDetail[] =
    "select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, sum(smena.kol_vo) as "
    "kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena) as summa, color, "
    "round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass, doc_in.s_number from "
    "accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper, "
    "mnf_doc.doc doc_in where smena.o_id=oper.id and smena.i_id=izdel.id and "
    "smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<:data2 and "
    "smena.data>=:data1 and doc_in.id = smena.id_doc group by s_number, izdel.nom, marka, "
    "vid_oper.vid, oper.naimen, color,massa order by s_number, izdel.nom,marka, "
    "vid_oper.vid, oper.naimen";

// The change history's entries whose time falls in the period, oldest first.
inline constexpr char ChangeLog[] =
    "select id, at::timestamp as at, db_account, login, action, object, object_id, record_id, "
    "old_values::text as old_values, new_values::text as new_values from "
    "piecework_audit.history where at >= :data1 and at < :data2 order by at, id";

} // namespace layouts::sql
