#pragma once

#include <QListView>
#include <QPersistentModelIndex>

// A list view of rows of one height, top to bottom, scrolled row by row and never sideways (rows
// are as wide as the list). Where a row stands follows from its number, so a change of a million
// rows costs no layout and a key or a click no walk over the rows; Qt's own list view
// walks every row for both. It looks, scrolls, selects and moves its current row as Qt's
// list view does with uniform item sizes and per-item scrolling, and a screen reader sees the
// same list. Rows are never hidden.
class UniformListView : public QListView
{
    Q_OBJECT

public:
    explicit UniformListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int rows() const;
    int firstShown() const;
    // The whole rows the viewport has room for, at least one.
    int rowsInView() const;
    // The row at a point of the viewport, -1 where there is none.
    int rowAt(const QPoint &point) const;
    QModelIndex indexOfRow(int row) const;
    QRect rowsRect(int first, int last) const;
    void layOutIfDue() const;

    int m_rowHeight = 0; // measured at each layout, from the first row
    QPersistentModelIndex m_hover;
};
