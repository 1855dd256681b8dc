#include "uniformlistview.h"

#include "textrowdelegate.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

UniformListView::UniformListView(QWidget *parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TextRowDelegate(this));
}

int UniformListView::rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::firstShown() const
{
    return verticalScrollBar()->value();
}

int UniformListView::rowsInView() const
{
    return m_rowHeight > 0 ? std::max(1, viewport()->height() / m_rowHeight) : 1;
}

QModelIndex UniformListView::indexOfRow(int row) const
{
    return row >= 0 && row < rows() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

QRect UniformListView::rowsRect(int first, int last) const
{
    return {0, (first - firstShown()) * m_rowHeight, viewport()->width(), (last - first + 1) * m_rowHeight};
}

int UniformListView::rowAt(const QPoint &point) const
{
    if (m_rowHeight <= 0 || point.x() < 0 || point.x() >= viewport()->width())
        return -1;
    const qint64 y = qint64(point.y()) + qint64(verticalOffset());
    if (y < 0 || y >= qint64(rows()) * m_rowHeight)
        return -1;
    return int(y / m_rowHeight);
}

void UniformListView::layOutIfDue() const
{
    // A change of rows lays the view out later, as Qt's list view does; whoever asks where a
    // row is meanwhile gets the answer after it.
    const_cast<UniformListView *>(this)->executeDelayedItemsLayout();
}

void UniformListView::doItemsLayout()
{
    const State before = state();
    setState(ExpandingState); // the scroll bar shown or hidden is no reason for another layout
    m_rowHeight = 0;
    if (const QModelIndex first = indexOfRow(0); first.isValid()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_rowHeight = itemDelegateForIndex(first)->sizeHint(option, first).height();
    }
    QAbstractItemView::doItemsLayout();
    setState(before);
}

void UniformListView::updateGeometries()
{
    const int count = rows();
    QScrollBar *bar = verticalScrollBar();
    if (geometry().isEmpty() || count <= 0 || m_rowHeight <= 0) {
        bar->setRange(0, 0);
    } else {
        // As Qt's list view counts: a page is the whole rows the view has room for (one more
        // than there are rows when all fit), and the last value shows the last row whole.
        const bool allFit = qint64(count) * m_rowHeight <= viewport()->height();
        const int page = allFit ? count + 1 : rowsInView();
        bar->setSingleStep(1);
        bar->setPageStep(page);
        bar->setRange(0, std::max(0, count - page));
    }
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
    // The scroll bar shows or hides now rather than at the next turn of the event loop, as
    // Qt's list view has it: the same policy again places the bar and the viewport.
    if (isVisible())
        setVerticalScrollBarPolicy(verticalScrollBarPolicy());
}

QRect UniformListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn())
        return {};
    layOutIfDue();
    return rowsRect(index.row(), index.row());
}

QModelIndex UniformListView::indexAt(const QPoint &point) const
{
    layOutIfDue();
    return indexOfRow(rowAt(point));
}

int UniformListView::horizontalOffset() const
{
    return 0;
}

int UniformListView::verticalOffset() const
{
    return firstShown() * m_rowHeight;
}

bool UniformListView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void UniformListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn())
        return;
    const QRect rect = visualRect(index);
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        hint = rect.top() < area.top() ? PositionAtTop : PositionAtBottom;
    }
    // The rows that can show with this one above it, as Qt's list view counts them.
    const int row = index.row();
    const int above = std::min(rowsInView(), row + 1);
    int first = row;
    if (hint == PositionAtBottom)
        first = row - above + 1;
    else if (hint == PositionAtCenter)
        first = row - above / 2;
    verticalScrollBar()->setValue(first);
}

void UniformListView::scrollContentsBy(int dx, int dy)
{
    // Lets Qt's list view end its own scrolling (a pending scroll to a clicked row); the scroll
    // values count rows, so the pixels to move are this view's own.
    QListView::scrollContentsBy(0, 0);
    viewport()->scroll(dx, dy * m_rowHeight);
}

QModelIndex UniformListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    layOutIfDue();
    const int count = rows();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return indexOfRow(0);
    const int row = current.row();
    // A page moves to the last row that shows whole with the current one (the first, upwards);
    // a row as tall as the view moves by one.
    const int page = m_rowHeight >= viewport()->height() ? 2 : rowsInView();
    int to = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        to = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        to = row + 1;
        break;
    case MovePageUp:
        to = std::max(0, row - page + 1);
        break;
    case MovePageDown:
        to = std::min(count - 1, row + page - 1);
        break;
    case MoveHome:
        to = 0;
        break;
    case MoveEnd:
        to = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return to >= 0 && to < count ? indexOfRow(to) : current;
}

void UniformListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    layOutIfDue();
    int first = -1, last = -1;
    if (state() == DragSelectingState) {
        // The rows the dragged rectangle touches.
        const QRect area = rect.normalized();
        const qint64 top = qint64(area.top()) + verticalOffset();
        const qint64 bottom = qint64(area.bottom()) + verticalOffset();
        const qint64 end = qint64(rows()) * m_rowHeight;
        if (m_rowHeight > 0 && area.right() >= 0 && area.left() < viewport()->width() && bottom >= 0 && top < end) {
            first = int(std::max<qint64>(top, 0) / m_rowHeight);
            last = int(std::min(bottom, end - 1) / m_rowHeight);
        }
    } else {
        // From the row at one corner to the row at the other, both of which must be rows.
        first = rowAt(rect.topLeft());
        last = rect.width() == 1 && rect.height() == 1 ? first : rowAt(rect.bottomRight());
        if (first < 0 || last < 0)
            first = last = -1;
        else if (last < first)
            std::swap(first, last);
    }
    QItemSelection selection;
    if (first >= 0)
        selection.select(indexOfRow(first), indexOfRow(last));
    selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only what shows: a selection of a million rows is one rectangle.
    const int shownFirst = firstShown();
    const int shownLast = shownFirst + rowsInView();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex() || range.left() > modelColumn() || range.right() < modelColumn())
            continue;
        const int first = std::max(range.top(), shownFirst);
        const int last = std::min(range.bottom(), shownLast);
        if (first <= last)
            region += rowsRect(first, last);
    }
    return region;
}

bool UniformListView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hover = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_hover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void UniformListView::paintEvent(QPaintEvent *event)
{
    if (m_rowHeight <= 0 || rows() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;

    const QRect exposed = event->rect();
    const int shown = firstShown();
    const int first = std::max(shown + std::max(exposed.top(), 0) / m_rowHeight, 0);
    const int last = std::min(shown + std::max(exposed.bottom(), 0) / m_rowHeight, rows() - 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        option.rect = rowsRect(row, row);
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool rowEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!rowEnabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

// What a screen reader is told: the row itself is the child, as Qt's list view tells it.
void UniformListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void UniformListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        const auto tell = [this](const QItemSelection &change, QAccessible::Event type) {
            if (!change.isEmpty() && change.first().isValid()) {
                QAccessibleEvent event(this, type);
                event.setChild(change.first().top());
                QAccessible::updateAccessibility(&event);
            }
        };
        tell(selected, QAccessible::SelectionAdd);
        tell(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}
