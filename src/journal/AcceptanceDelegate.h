#pragma once

#include <QStyledItemDelegate>

// Draws the acceptance mark bold, green for an accepted record and red
// otherwise, on whatever background the grid chose (the selection included).
class AcceptanceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
