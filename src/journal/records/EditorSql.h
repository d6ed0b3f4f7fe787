#pragma once

#include <QString>

// Statement texts of the record editor and its material dialog. Values go in
// as bound parameters; nothing typed by the operator is ever pasted in.
namespace editor_sql {

QString requisitions(); // v_mnf_requisition: id, s_caption
QString
requisitionLines();        // v_mnf_requisition_item: id, id_doc, s_caption, id_gds, f_qty, s_gds_mc
QString viewRequisition(); // :id the record; the requisition even when no longer offered
QString viewLine();        // :id the record; its line, with id_doc 0
// :id; the operation as the operations list offers it (mark, type, kind, its
// lowest norm price as cena, i_id), no row when that list no longer has it
QString offeredOperation();

QString insertRecord(); // returns the new row's key through the command
// :id; leaves an accepted record alone, and the colour and bonus of any record:
// the editor shows neither, so a change must not wipe what was entered elsewhere
QString updateRecord();
QString recordCell(); // :id; worker, shift and date the record now has, held until
                      // the unit of work ends
// :id; every column a save rewrites (the entry day aside), held until the unit
// of work ends
QString recordAsSaved();
// :id; the record's row when it is not accepted, locked until the unit of work
// ends, so that no acceptance can come in between the check and the write.
QString lockUnaccepted();
// :id; every column a save rewrites, the row's version (xmin) a correction
// checks, whether it is accepted (ok) and how many material lines and brigade
// members it has
QString recordForCorrection();
// :id, :version, :reason, the record's columns, :carry (1 or 0); the
// correction's key (correct_record)
QString correctRecord();

QString materials();         // smena_gds_use, :id_smena
QString deleteMaterial();    // :id, :id_smena
QString goods();             // v_cmn_gds_in
QString lots();              // v_id_cons_use, :id_smena, :id_gds
QString productAttributes(); // gds_attr
QString insertMaterial();    // :id_smena, :id_gds_use, :f_qty_use, :id_cons_use
QString lockLot();           // :id; held until the unit of work ends
QString lotRemainder();      // :id; rest

// fio_smena_gds, :s_id; id, s_caption, hours, ktu, id_smena_share, division, seen
QString brigade();
QString insertMember(); // ins_person, :s_id, :p_id
QString removeMember(); // :id, :s_id
// :hours, :ktu, :id, :s_id; a member whose share is not yet divided off
QString setMemberShare();
QString divideOutput(); // save_all, :s_id; the equal division
// :s_id, :division, :seen; the division in the chosen way, of the list as seen
QString divideShares();
// :s_id; members not divided yet that the division can take (undivided: a
// personnel number in digits), and whether the record's own worker is among them (own)
QString brigadeShape();

} // namespace editor_sql
