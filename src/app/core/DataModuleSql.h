#pragma once

#include <QString>

// Statement texts of the shared data module.
namespace sql {

QString journalShift(int shift); // Smena1 ... Smena4: one date's records of a shift
QString workers();
QString izdel();
QString oper();
QString vidOper();
QString operIns();
QString operEd();
QString operDel();
QString hTabel(int shift); // H_Tabel_1 ... H_Tabel_3

} // namespace sql
