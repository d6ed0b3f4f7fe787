/*
 * Returns the fixed statement texts used by the record editor, its material dialog and its brigade
 * list, each built fresh on every call. Values enter only through the named :parameters. The
 * statements that change or lock a record's row guard it by id, and several also require that ok
 * is not 'ok'.
 */
#include "EditorSql.h"

namespace editor_sql {

QString requisitions()
{
    return QStringLiteral("select id, s_caption from accounts_dep.v_mnf_requisition");
}

QString requisitionLines()
{
    return QStringLiteral("select id, id_doc, s_caption, id_gds, f_qty, s_gds_mc from "
                          "accounts_dep.v_mnf_requisition_item");
}

QString viewRequisition()
{
    // Reads the requisition through the record's own id_doc in mnf_doc.doc rather than through the
    // offered view, so the caption still shows after the view drops the requisition. The caption
    // is built from the document's number and its date as dd.mm.yyyy.
    return QStringLiteral(
        "select format('Заявка № %s от %s', doc.s_number, to_char(doc.d_date, 'dd.mm.yyyy')) as "
        "s_caption, doc.id as id from accounts_dep.smena smena inner join mnf_doc.doc doc on "
        "doc.id = smena.id_doc where smena.id = :id");
}

QString viewLine()
{
    // The zero columns are cast so the single row has the same columns and types as
    // requisitionLines, letting both fill the same lookup list.
    return QStringLiteral("select id::t_id, s_caption, 0::t_id as id_doc, 0::t_id as id_gds, "
                          "0::t_float as f_qty, 0::t_code as s_gds_mc from "
                          "accounts_dep.get_doc_item_caption_by_smena(:id)");
}

QString offeredOperation()
{
    // The inner joins to norm and the grouping give one row with the lowest norm price, rounded to
    // 4 places. An operation without any norm yields no row.
    return QStringLiteral(
        "select izdel.marka, vid_oper.vid, oper.naimen, round(min(norm.price)::numeric,4) cena, "
        "oper.id, oper.i_id from accounts_dep.norm, accounts_dep.oper, accounts_dep.izdel, "
        "accounts_dep.vid_oper where oper.i_id=izdel.id and norm.o_id=oper.id and "
        "oper.vid=vid_oper.id and oper.id=:id group by izdel.marka, vid_oper.vid, oper.naimen, "
        "oper.id, oper.i_id");
}

QString insertRecord()
{
    // Fills the columns the editor does not show with fixed starting values: colour 0, ok 'no',
    // prize 0, and 0 for the three usage columns.
    return QStringLiteral(
        "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
        "color, time, vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
        "id_cons_use) values(:w_id, :i_id, :o_id, :cena, :kol_vo, :brak, :data, :smena, 0, "
        ":time, :vvod, 'no', 0, :id_doc, :id_doc_item, 0, 0, 0)");
}

QString updateRecord()
{
    // "is distinct from" also lets a row whose ok is null be updated, since null is not equal to
    // 'ok'. The usage columns are reset to 0 on every save.
    return QStringLiteral(
        "update accounts_dep.smena set w_id=:w_id, i_id=:i_id, o_id=:o_id, cena=:cena, "
        "kol_vo=:kol_vo, brak=:brak, data=:data, smena=:smena, time=:time, vvod=:vvod, "
        "id_doc=:id_doc, id_doc_item=:id_doc_item, f_gds_qty_use=0, id_gds_use=0, "
        "id_cons_use=0 where id=:id and ok is distinct from 'ok'");
}

QString recordCell()
{
    // The "for update" lock keeps other sessions from changing these values until the transaction
    // ends.
    return QStringLiteral(
        "select w_id, smena, data from accounts_dep.smena where id=:id for update");
}

QString recordAsSaved()
{
    return QStringLiteral(
        "select w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, id_doc, id_doc_item "
        "from accounts_dep.smena where id=:id for update");
}

QString lockUnaccepted()
{
    return QStringLiteral(
        "select id from accounts_dep.smena where id=:id and ok is distinct from 'ok' for update");
}

QString recordForCorrection()
{
    // xmin changes with every write of the row, so its text serves as the version a correction
    // compares. The two subqueries count material lines and brigade members without locking them.
    return QStringLiteral(
        "select w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, id_doc, id_doc_item, "
        "s.xmin::text as version, s.ok, (select count(*) from accounts_dep.smena_gds_use u where "
        "u.id_smena = s.id) as materials, (select count(*) from accounts_dep.person_temp t where "
        "t.id_smena = s.id) as members from accounts_dep.smena s where s.id=:id");
}

QString correctRecord()
{
    // Each parameter is cast to the type the function takes. ":carry = 1" turns the 1 or 0 into a
    // boolean, so any other value reads as false.
    return QStringLiteral(
        "select accounts_dep.correct_record(cast(:id as integer), cast(:version as text), "
        "cast(:reason as text), cast(:w_id as integer), cast(:i_id as integer), cast(:o_id as "
        "integer), cast(:cena as double precision), cast(:kol_vo as double precision), "
        "cast(:brak as integer), cast(:data as date), cast(:smena as integer), cast(:time as "
        "integer), cast(:id_doc as numeric), cast(:id_doc_item as numeric), cast(:carry as "
        "integer) = 1) as id");
}

QString materials()
{
    return QStringLiteral(
        "select sgu.id as id ,vcgi.s_caption ,cons_use.s_full_caption as s_cons_use_hl "
        ",sgu.f_qty_use from accounts_dep.smena_gds_use sgu inner join accounts_dep.v_cmn_gds_in "
        "vcgi on vcgi.id = sgu.id_gds_use left join "
        "accounts_dep.show_consignment(sgu.id_gds_use) cons_use on cons_use.id = "
        "sgu.id_cons_use where sgu.id_smena = :id_smena");
}

QString deleteMaterial()
{
    // id_smena in the condition keeps a line id from deleting a line that belongs to another
    // record.
    return QStringLiteral(
        "delete from accounts_dep.smena_gds_use where id=:id and id_smena=:id_smena");
}

QString goods()
{
    return QStringLiteral(
        "select id, s_group_tmc, s_code, s_caption, s_full_caption from accounts_dep.v_cmn_gds_in");
}

QString lots()
{
    // The columns are whatever the server function returns for the record and the chosen goods.
    return QStringLiteral("select * from accounts_dep.show_cons_by_smena(:id_smena, :id_gds)");
}

QString productAttributes()
{
    return QStringLiteral(
        "select id, f_mass, f_min_qty, f_color_qty from cmn_gds_and_srv.gds_attr");
}

QString insertMaterial()
{
    return QStringLiteral("insert into accounts_dep.smena_gds_use(id_smena, id_gds_use, "
                          "f_qty_use, id_cons_use) values(:id_smena, :id_gds_use, :f_qty_use, "
                          ":id_cons_use)");
}

QString lockLot()
{
    // The server's lock of the lot: the lots belong to another system, whose
    // tables the client may only read.
    return QStringLiteral("select piecework_audit.lock_lot(cast(:id as numeric))");
}

QString lotRemainder()
{
    // The lot's remainder comes back in the single column rest.
    return QStringLiteral("select accounts_dep.consignment_rest(:id) as rest");
}

QString brigade()
{
    // Listed in the order entered, which decides an equal remainder; each row
    // carries the list as the server reads it at this moment (seen).
    return QStringLiteral(
        "select person_temp.id ,person.s_caption as s_caption, person_temp.hours, "
        "person_temp.ktu, person_temp.id_smena_share, smena.division, "
        "accounts_dep.brigade_list_text(person_temp.id_smena) as seen from "
        "accounts_dep.person_temp person_temp inner join cmn_contractor.person person on "
        "person.id = person_temp.id_person inner join accounts_dep.smena smena on smena.id = "
        "person_temp.id_smena where person_temp.id_smena = :s_id order by person_temp.id");
}

QString setMemberShare()
{
    // The "id_smena_share is null" condition makes the update touch no row once the member's share
    // is divided off.
    return QStringLiteral(
        "update accounts_dep.person_temp set hours = cast(:hours as integer), ktu = "
        "cast(:ktu as numeric) "
        "where id = :id and id_smena = :s_id and id_smena_share is null");
}

QString insertMember()
{
    return QStringLiteral(
        "insert into accounts_dep.person_temp(id_smena, id_person) values(:s_id,:p_id)");
}

QString removeMember()
{
    // Matches on both the member id and the record, so a stale id cannot remove a member of
    // another record.
    return QStringLiteral("delete from accounts_dep.person_temp where id=:id and id_smena=:s_id");
}

QString divideOutput()
{
    // All the division work happens in the server function; the client only passes the record id.
    return QStringLiteral("select accounts_dep.divide_between_person(:s_id)");
}

QString divideShares()
{
    // The seen text goes to the server, which compares it with the current list before dividing.
    return QStringLiteral(
        "select accounts_dep.divide_brigade_shares(cast(:s_id as integer), cast(:division "
        "as text), cast(:seen as text))");
}

QString brigadeShape()
{
    // Persons whose s_code is not all digits get null in the subquery and are filtered out, so the
    // integer cast compares only digit codes with w_id. For example, s_code '0123' equals a w_id
    // of 123. Members already given a share (id_smena_share set) are not counted.
    return QStringLiteral(
        "select count(*) as undivided, count(*) filter (where p.s_code::integer = s.w_id) as own "
        "from accounts_dep.person_temp t inner join (select id, case when s_code ~ '^[0-9]+$' "
        "then s_code end as s_code from cmn_contractor.person) p on p.id = t.id_person inner join "
        "accounts_dep.smena s on s.id = t.id_smena where t.id_smena = :s_id and "
        "t.id_smena_share is null and p.s_code is not null");
}

} // namespace editor_sql
