/*
 * Makes the acceptance text bold and sets both the normal and the highlighted text colour from
 * acceptanceColour, so a selected row keeps the mark's colour.
 */
#include "AcceptanceDelegate.h"

#include "JournalSort.h"

void AcceptanceDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setBold(true);
    const QColor colour = acceptanceColour(index.data(Qt::DisplayRole).toString());
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}
