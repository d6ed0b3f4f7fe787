/*
 * Builds the note shown after a copy: one line per field left out, the last line's semicolon
 * turned into a full stop, a heading on top, and a reminder when the requisition or line was
 * dropped.
 */
#include "CopyNote.h"

#include <QStringList>

QString copyNote(const CopyLeftOut& leftOut)
{
    QStringList lines;
    // A closed requisition takes its line with it, so the line gets its own entry only when the
    // requisition stayed.
    if (leftOut.requisition)
        lines << QStringLiteral("— заявка и строка: заявка больше не открыта;");
    else if (leftOut.line)
        lines << QStringLiteral("— строка: она больше не открыта;");
    if (leftOut.operation)
        lines << QStringLiteral("— операция: её больше нет в списке операций;");
    if (lines.isEmpty())
        return {};
    lines.last().chop(1);
    lines.last() += u'.';
    lines.prepend(QStringLiteral("Позиция скопирована без полей:"));
    if (leftOut.requisition || leftOut.line)
        lines << QStringLiteral("Выбор заявки или строки очищает ФИО и операцию: их нужно будет "
                                "выбрать заново.");
    return lines.join(u'\n');
}
