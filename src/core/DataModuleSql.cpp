/*
 * Builds the module's statement texts as plain strings. The journal and time-sheet texts join
 * people through personNumber, and the journal adds a correction-mark subquery. Bound values use
 * named parameters such as :data, :ok, :id, :mnth and :yea. operDuplicateCount and the shift
 * numbers are written straight into the text.
 */
#include "DataModuleSql.h"

namespace sql {

QString personNumber(const QString& type)
{
    // The pattern lets through at most nine digits with surrounding spaces, which stays below the
    // 32-bit integer limit. Any other code makes the case yield null, and null equals nothing. For
    // example, " 42 " casts to 42, while "A17" or a ten-digit code gives null.
    return QStringLiteral("(case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::") +
           type + QStringLiteral(" end)");
}

namespace {
// What a correction made of the row: the corrected original, its reversal
// or the correction, with the number of the record it goes with.
QString correctionMark()
{
    // When a row takes part in several corrections, ordering on "original_id = smena.id desc" puts
    // the one where it is the original first, so "исправлена" wins. limit 1 keeps one mark, and a
    // row in no correction gets null.
    return QStringLiteral(
        "(select case when c.original_id = smena.id then 'исправлена (№ ' || c.correction_id || "
        "')' when c.reversal_id = smena.id then 'сторно (№ ' || c.original_id || ')' else "
        "'исправление (№ ' || c.original_id || ')' end from accounts_dep.smena_correction c "
        "where smena.id in (c.original_id, c.reversal_id, c.correction_id) order by "
        "c.original_id = smena.id desc limit 1)");
}

} // namespace

QString journalShift(int shift)
{
    // Shift 1 orders fully; the others by name only, and say "<>" where shift 1 says "!=".
    static const QString head =
        QStringLiteral(
            "select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "
            "smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN "
            "0 "
            "THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo, "
            "smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, "
            "smena.prize, color,time, smena.ok, date(vvod) as vvod, smena.id_doc, "
            "smena.id_doc_item, "
            "smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use, ") +
        correctionMark() +
        QStringLiteral(
            " as correction from cmn_contractor.person "
            "person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper "
            "where smena.i_id=izdel.id and smena.o_id=oper.id and w_id=") +
        personNumber(QStringLiteral("t_integer")) +
        QStringLiteral(" and oper.vid=vid_oper.id and ");
    if (shift == 1)
        return head + QStringLiteral("smena.smena=1 and smena.data=:data and ok!=:ok order by fio, "
                                     "izdel.marka, vid_oper.vid, oper.naimen, color");
    // The shift number is part of the text, so each of Smena1..Smena4 keeps a fixed statement;
    // only :data and :ok are bound later.
    return head + QStringLiteral("smena.smena=") + QString::number(shift) +
           QStringLiteral(" and smena.data=:data and ok<>:ok order by fio");
}

QString workers()
{
    // The left joins keep a person with no current movement, or no staff position, with a null
    // position. A missing end date counts as open up to today.
    return QStringLiteral(
        "select person.s_code id, person .s_caption fio, person.id p_id ,staffpos.s_caption as "
        "s_staffpos_hl from cmn_contractor.person person left join hrms_movement.movement "
        "pers_move on pers_move.id_employee = person.id and now()::t_date between "
        "pers_move.d_begin and coalesce(pers_move.d_end, now()::t_date) left join "
        "hrms_staffpos.staffpos staffpos on staffpos.id = pers_move.id_staffpos where "
        "person.b_employee = true order by fio");
}

QString izdel()
{
    return QStringLiteral("select marka, id, nom, round(massa::numeric, 5) massa  from "
                          "accounts_dep.IZDEL order by marka");
}

QString oper()
{
    // norma counts the norm rows of each operation, and cena is their lowest price rounded to four
    // places. The inner join on norm leaves out operations that have no norm row.
    return QStringLiteral(
        "select izdel.MARKA, vid_oper.VID, oper.NAIMEN, (SELECT (CASE naimen WHEN 0 THEN 'Готовая "
        "продукция' ELSE 'Заготовки' END)) as nmn, count(o_id) norma, round(min(price)::numeric,4) "
        "cena, oper.id, oper.i_id, oper.VID as oper_vid from "
        "accounts_dep.norm,accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER where "
        "OPER.i_id=IZDEL.id and norm.o_id=oper.id and oper.vid=vid_oper.id group by izdel.MARKA, "
        "vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID order by izdel.marka, "
        "vid_oper.vid, oper.naimen");
}

QString vidOper()
{
    return QStringLiteral("select * from accounts_dep.VID_OPER order by vid");
}

QString operIns()
{
    return QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) values "
                          "(:oper_vid, :naimen, :i_id, :cena_new)");
}

QString operEd()
{
    return QStringLiteral(
        "update accounts_dep.oper set vid=:oper_vid, naimen=:naimen,  i_id=:i_id where id=:id");
}

QString operDel()
{
    return QStringLiteral("delete from accounts_dep.oper where id=:id");
}

QString hTabel(int shift)
{
    // summ adds the 31 day columns d1..d31; :mnth and :yea choose the month and year.
    return QStringLiteral("select person.s_caption fio, "
                          "h_tabel.*,(d1+d2+d3+d4+d5+d6+d7+d8+d9+d10+d11+d12+d13+d14+d15+d16+d17+"
                          "d18+d19+d20+d21+d22+d23+d24+d25+d26+d27+d28+d29+d30+d31) as summ from "
                          "accounts_dep.h_tabel, cmn_contractor.person where "
                          "h_tabel.w_id=") +
           personNumber(QStringLiteral("integer")) + QStringLiteral(" and h_tabel.smena=") +
           QString::number(shift) + QStringLiteral(" and month=:mnth and year=:yea order by fio");
}

QString operDuplicateCount(int typeId, int kind, int productId, std::optional<int> exceptId)
{
    // For example, typeId 3, kind 0, productId 12 and exceptId 7 give "select count(*) as cnt from
    // accounts_dep.OPER where vid=3 and naimen=0 and i_id=12 and id<>7".
    QString text =
        (exceptId ? QStringLiteral("select count(*)") : QStringLiteral("select count(ID)")) +
        QStringLiteral(" as cnt from accounts_dep.OPER where vid=") + QString::number(typeId) +
        QStringLiteral(" and naimen=") + QString::number(kind) + QStringLiteral(" and i_id=") +
        QString::number(productId);
    if (exceptId)
        text += QStringLiteral(" and id<>") + QString::number(*exceptId);
    return text;
}

QString productMark()
{
    return QStringLiteral("select marka from accounts_dep.izdel where id=:id");
}

} // namespace sql
