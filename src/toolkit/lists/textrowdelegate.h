#pragma once

#include <QStyledItemDelegate>

// Draws a row of one line of text as the style's own item delegate does, with the text laid out
// once rather than three times: the lists of a folder are painted whenever it is opened, and the
// text's shaping is most of what that costs. Rows with a picture or a check box go to the style.
class TextRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What the style leaves on either side of a row's text in a view (the application's style
    // where there is none).
    static int textMargin(const QWidget *view);
};
