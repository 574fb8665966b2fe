#pragma once

#include <QStyledItemDelegate>

// Draws the lot grid's cells: a selected cell is white only while the grid
// has the focus; otherwise it keeps its lot's state colour.
class LotGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text colour of a cell: white when selected in the focused grid,
    // else the model's state colour (invalid: the grid's default).
    static QColor textColour(const QModelIndex &index, bool selected, bool gridHasFocus);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
