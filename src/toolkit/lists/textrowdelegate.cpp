/*
 * Paints one list row in layers: the style draws the panel and selection with the text taken out,
 * one QTextLayout draws the text, and the style draws the focus frame last. Rows that need more
 * than plain text leave early and are drawn whole by the style. The working copy of the option
 * carries the row's state through all the layers, so what one layer strips from it must be put
 * back before a later one reads it.
 */
#include "textrowdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

// Counted for one side: where the style's metric is 2 this gives 3, and paint() leaves 194 pixels
// for the text of a row 200 wide.
int TextRowDelegate::textMargin(const QWidget *view)
{
    const QStyle *style = view ? view->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

void TextRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    constexpr auto others =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    if ((item.features & others) || item.text.isEmpty() || (item.state & QStyle::State_Editing)) {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        return;
    }

    // The panel and the selection are the style's, then the text, then the focus frame over both,
    // in the order the style draws them; neither depends on the text.
    const QString text = item.text;
    item.text.clear();
    const QStyle::State state = item.state;
    // Otherwise the style would draw the focus frame here, beneath the text. The state is put back
    // afterwards because the last step tests it.
    item.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    item.state = state;

    const int margin = textMargin(widget);
    const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(item.direction);
    textOption.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));

    QTextLayout layout(text, item.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    layout.endLayout();
    // Manual wrapping lets the line run past the width it was given, so its natural width tells
    // whether the text fits. Only a text too wide is laid out a second time, and the line must
    // then be fetched anew.
    if (line.naturalTextWidth() > textRect.width()) {
        const QString elided = item.fontMetrics.elidedText(text, item.textElideMode, textRect.width());
        layout.setText(elided);
        layout.beginLayout();
        line = layout.createLine();
        line.setLineWidth(textRect.width());
        layout.endLayout();
    }
    // The size is as wide as the text area, so this places the line vertically only; the text
    // option has already aligned it sideways.
    const QSize size(textRect.width(), int(std::ceil(line.height())));
    const QRect placed =
        QStyle::alignedRect(item.direction, item.displayAlignment & Qt::AlignVertical_Mask, size, textRect);

    QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(item.rect);
    painter->setPen(
        item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, placed.topLeft());
    painter->restore();

    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base part the two option types share; the rectangle is then replaced by
        // the style's own.
        focus.QStyleOption::operator=(item);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = item.palette.color(focusGroup, item.state & QStyle::State_Selected ? QPalette::Highlight
                                                                                                   : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
