/*
 * Builds the per-product output export. sql gives a grouped statement over a date range. run
 * writes its result rows through XlsWriteCell under a fixed five-column header, turning each raw
 * value into display text: the operation with a colour note, the output kind text, the mass with
 * the local decimal separator, and a whole quantity. The progress callback is told once after the
 * header and once after each row.
 */
#include "reports/ProductExport.h"

#include "db/Query.h"
#include "rules/NumberFormat.h"
#include "rules/OutputKind.h"
#include "spreadsheet/Spreadsheet.h"

#include <QLocale>
#include <cmath>

namespace product_export {

namespace {

// General format with the system's decimal separator.
QString generalNumber(double value)
{
    // Only '.' is replaced, by the first character of the locale's separator. Example: 12.5
    // becomes 12,5 where that separator is a comma.
    QString text = rules::formatSqlNumber(value);
    const QString point = QLocale().decimalPoint();
    if (!point.isEmpty())
        text.replace(QLatin1Char('.'), point.at(0));
    return text;
}

} // namespace

QString sql()
{
    // The quantity is kol_vo minus brak, summed per group, and mass is izdel.massa times that sum.
    // The date range is half-open: data1 is included and data2 excluded.
    return QStringLiteral(
        "select sum(smena.kol_vo-smena.brak) as kolvo, vid_oper.vid, izdel.nom, oper.naimen, "
        "color,izdel.massa*sum(smena.kol_vo-smena.brak) as mass from "
        "accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
        "izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and "
        "smena.data<:data2 and smena.data>=:data1 group by izdel.nom,color, oper.naimen, "
        "vid_oper.vid, izdel.massa order by izdel.nom");
}

QString operationText(const QString& vid, int color)
{
    // Example: ("V", 1) gives "V (грунт)" and ("V", 3) gives "V (цвет: 3)", while 0 or any
    // negative code leaves "V".
    if (color == 1)
        return vid + QStringLiteral(" (грунт)");
    if (color > 1)
        return vid + QStringLiteral(" (цвет: %1)").arg(color);
    return vid;
}

bool run(const db::Query& rows, Spreadsheet& sheet,
         const std::function<void(int done, int total)>& progress)
{
    if (sheet.XlsOpen(QString()) == -1)
        return false;
    const int total = rows.rowCount();
    progress(0, total);
    const QString titles[] = {QStringLiteral("Наименование"), QStringLiteral("Операция"),
                              QStringLiteral("Вид продукции"), QStringLiteral("Коробки"),
                              QStringLiteral("Кол-во")};
    for (int column = 1; column <= 5; ++column)
        sheet.XlsWriteCell(1, column, 1, titles[column - 1]);

    // Field positions are looked up once by name, so each row is read by index.
    const int nom = rows.fieldIndex(QStringLiteral("nom"));
    const int vid = rows.fieldIndex(QStringLiteral("vid"));
    const int color = rows.fieldIndex(QStringLiteral("color"));
    const int naimen = rows.fieldIndex(QStringLiteral("naimen"));
    const int mass = rows.fieldIndex(QStringLiteral("mass"));
    const int kolvo = rows.fieldIndex(QStringLiteral("kolvo"));
    for (int i = 0; i < total; ++i) {
        // Row 1 holds the header, so result row i goes to spreadsheet row i + 2.
        const int r = i + 2;
        sheet.XlsWriteCell(1, 1, r, db::variantText(rows.valueAt(i, nom)));
        sheet.XlsWriteCell(
            1, 2, r,
            operationText(db::variantText(rows.valueAt(i, vid)),
                          db::variantInteger(rows.valueAt(i, color), QStringLiteral("color"))));
        sheet.XlsWriteCell(
            1, 3, r,
            outputKindText(db::variantInteger(rows.valueAt(i, naimen), QStringLiteral("naimen"))));
        // The column titled Коробки receives the mass value, formatted by generalNumber.
        sheet.XlsWriteCell(
            1, 4, r,
            generalNumber(db::variantNumber(rows.valueAt(i, mass), QStringLiteral("mass"))));
        // Rounded to 0 places, then cast to qint64 so the cell shows no decimal part.
        const double quantity = rules::roundHalfEven(
            db::variantNumber(rows.valueAt(i, kolvo), QStringLiteral("kolvo")), 0);
        sheet.XlsWriteCell(1, 5, r, QString::number(qint64(quantity)));
        // Reported after the row is written, so the last call is (total, total).
        progress(i + 1, total);
    }
    sheet.XlsSetVisible(true);
    return true;
}

} // namespace product_export
