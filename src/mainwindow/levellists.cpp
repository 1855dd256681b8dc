#include "levellists.h"

#include "textrowdelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QToolTip>

#include <algorithm>

namespace {

// Rows as wide as the list and no wider, so the list never scrolls sideways; the view elides
// what does not fit, and the tooltip shows it whole.
class FittedRowDelegate : public TextRowDelegate
{
public:
    using TextRowDelegate::TextRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // One height for every row of both lists, whatever a name holds: a character drawn
        // from another font could make its row, and with it the whole list, taller.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text = QStringLiteral("0");
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        return {1, style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), widget).height()};
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return TextRowDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QRect text = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        if (item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * textMargin(view))
            QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }
};

} // namespace

LevelLists::LevelLists(QListView *numbers, const QRect &numbersPlace, QListView *files, const QRect &filesPlace)
    : QObject(numbers), m_numbers(numbers), m_files(files), m_numbersPlace(numbersPlace), m_filesPlace(filesPlace)
{
    for (QListView *list : {numbers, files}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideMiddle);
        list->setItemDelegate(new FittedRowDelegate(list));
    }

    // However the column's numbers change, its width follows them.
    const QAbstractItemModel *model = numbers->model();
    connect(model, &QAbstractItemModel::modelReset, this, &LevelLists::fitNumbers);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LevelLists::fitNumbers);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LevelLists::fitNumbers);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LevelLists::fitNumbers);
    connect(model, &QAbstractItemModel::dataChanged, this, &LevelLists::fitNumbers);
}

void LevelLists::fitNumbers()
{
    // The numbers run up or down evenly, so the widest is the first or the last.
    const QAbstractItemModel *model = m_numbers->model();
    const QFontMetrics metrics = m_numbers->fontMetrics();
    int widest = 0;
    if (const int rows = model->rowCount(); rows > 0) {
        for (const int row : {0, rows - 1})
            widest = std::max(widest, metrics.horizontalAdvance(model->index(row, 0).data().toString()));
    }
    const int needed = widest + 2 * TextRowDelegate::textMargin(m_numbers) + 2 * m_numbers->frameWidth() +
                       m_numbers->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_numbers);
    // The rename list keeps a third of its width at least; what still does not fit is elided.
    const int most = m_numbersPlace.width() + m_filesPlace.width() * 2 / 3;
    const int widening = std::clamp(needed, m_numbersPlace.width(), most) - m_numbersPlace.width();
    m_numbers->setGeometry(m_numbersPlace.adjusted(0, 0, widening, 0));
    m_files->setGeometry(m_filesPlace.adjusted(widening, 0, 0, 0));
}
