/*
 * Changes the text colour of selected cells only, by replacing the palette entry the style reads
 * for highlighted text.
 */
#include "LotGridDelegate.h"

#include <QAbstractItemView>
#include <QColor>

QColor LotGridDelegate::textColour(const QModelIndex &index, bool selected, bool gridHasFocus)
{
    if (selected && gridHasFocus)
        return QColor(Qt::white);
    return index.data(Qt::ForegroundRole).value<QColor>();
}

void LotGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state.testFlag(QStyle::State_Selected);
    const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
    // An option without an item view as its widget counts as unfocused, so the cell keeps its
    // state colour.
    const bool focused = view && view->hasFocus();
    if (!selected)
        return;
    // The style draws a selected cell's text in the highlighted-text colour.
    const QColor colour = textColour(index, selected, focused);
    // An invalid colour means the model gave none, so the plain text colour is used.
    option->palette.setColor(QPalette::HighlightedText, colour.isValid() ? colour : option->palette.color(QPalette::Text));
}
