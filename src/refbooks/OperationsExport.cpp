/*
 * Exports every operation, with its product mark, type name, own rate and output kind, to a new
 * spreadsheet workbook. The query joins OPER to IZDEL and VID_OPER by id and sorts by mark, type
 * and kind. run opens the query, writes a title row and one row per record, shows the workbook and
 * closes the query.
 */
#include "OperationsExport.h"

#include "db/Query.h"
#include "rules/NumberFormat.h"
#include "rules/OutputKind.h"
#include "spreadsheet/Spreadsheet.h"

namespace operations_export {

QString listSql()
{
    // nmn turns naimen 0 into the finished-goods label and any other value into the blanks label.
    // oper.VID is renamed oper_vid so it does not clash with vid_oper.VID.
    return QStringLiteral("select izdel.MARKA, vid_oper.VID, oper.NAIMEN, iif(naimen=0,'Готовая "
                          "продукция','Заготовки') as nmn, oper.CENA, oper.id, oper.i_id, oper.VID "
                          "as oper_vid from OPER,IZDEL,VID_OPER where OPER.i_id=IZDEL.id and "
                          "oper.vid=vid_oper.id order by izdel.marka, vid_oper.vid, oper.naimen");
}

bool run(db::Query& list, Spreadsheet& sheet)
{
    list.open();
    // -1 means no workbook. The query is closed again, so a failed export leaves it closed.
    if (sheet.XlsOpen(QString()) == -1) {
        list.close();
        return false;
    }
    const QString titles[] = {QStringLiteral("Марка"), QStringLiteral("Операция"),
                              QStringLiteral("Цена"), QStringLiteral("Вид")};
    for (int column = 1; column <= 4; ++column)
        sheet.XlsWriteCell(1, column, 1, titles[column - 1]);

    int row = 2;
    // Data starts on row 2, under the titles, and row moves on with each next: the third record
    // lands on row 4. An empty query writes only the titles.
    for (bool more = list.first(); more; more = list.next(), ++row) {
        sheet.XlsWriteCell(1, 1, row, list.text(QStringLiteral("MARKA")));
        sheet.XlsWriteCell(1, 2, row, list.text(QStringLiteral("VID")));
        // An operation without a rate of its own leaves its cell empty.
        if (!list.isNull(QStringLiteral("CENA")))
            sheet.XlsWriteCell(1, 3, row,
                               rules::formatGeneral(list.number(QStringLiteral("CENA"))));
        // The kind text is taken from NAIMEN itself, not from the query's nmn column.
        sheet.XlsWriteCell(1, 4, row, outputKindText(list.integer(QStringLiteral("NAIMEN"))));
    }
    sheet.XlsSetVisible(true);
    list.close();
    return true;
}

} // namespace operations_export
