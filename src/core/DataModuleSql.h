#pragma once

#include <QString>
#include <optional>

// Statement texts of the shared data module.
namespace sql {

// A person's code read as a worker number of the given type. Other systems keep
// people whose code is no number (or too long for one): such a person matches no
// record instead of failing the whole statement.
QString personNumber(const QString& type);

QString journalShift(int shift); // Smena1 ... Smena4: one date's records of a shift
QString workers();
QString izdel();
QString oper();
QString vidOper();
QString operIns();
QString operEd();
QString operDel();
QString hTabel(int shift); // H_Tabel_1 ... H_Tabel_3
// The price dialog's duplicate count of operations with the same type, kind
// and product (column cnt); with `exceptId`, the operation being changed is left out.
QString operDuplicateCount(int typeId, int kind, int productId, std::optional<int> exceptId);
QString productMark(); // the mark of product :id

} // namespace sql
