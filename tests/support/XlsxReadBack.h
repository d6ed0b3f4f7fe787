#pragma once

#include <QJsonObject>
#include <QString>

// An .xlsx file as a spreadsheet library reads it back:
//   "sheets": the sheet names in order;
//   "cells":  the first sheet's filled cells by reference ("A1"), each with
//             "value", "type" ("s" text, "n" number), "format" and "bold";
//   "widths": the first sheet's columns with a width of their own, by letter.
// On failure "error" holds what went wrong.
QJsonObject readXlsx(const QString& path);
