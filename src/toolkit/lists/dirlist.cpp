#include "dirlist.h"

#include "filesystem.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int OpenRowRole = Qt::UserRole + 2; // of the first row

// Draws each row one indentation step per level further in, as a directory list does.
class IndentingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Two average characters of the row's font: the option's, which is the view's when there is
    // one (a delegate may be asked without a widget).
    static int step(const QStyleOptionViewItem &option) { return option.fontMetrics.averageCharWidth() * 2; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * step(option));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = ownSize(option, index);
        // The list gives every row the size of its first one: that one is as wide as the widest
        // row of the way down to the first subfolder, so that the list can scroll to it.
        if (index.row() == 0) {
            const int last = index.data(OpenRowRole).toInt() + 1;
            for (int row = 1; row <= last && row < index.model()->rowCount(); ++row)
                size.rwidth() = std::max(size.width(), ownSize(option, index.siblingAtRow(row)).width());
        }
        return size;
    }

private:
    QSize ownSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(LevelRole).toInt() * step(option);
        return size;
    }
};

// "/a//b/" -> "/a/b"; the root stays "/".
QByteArray tidyPath(const QByteArray &folder)
{
    QByteArray path;
    path.reserve(folder.size());
    for (const char c : folder) {
        if (c == '/' && path.endsWith('/'))
            continue;
        path += c;
    }
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

DirList::DirList(QWidget *parent) : QListView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setItemDelegate(new IndentingDelegate(this));
    // Folders at the small icon size, as a directory list draws them: without it a style that
    // also has a larger folder icon (Qt 6.8's) draws that one, in taller rows.
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize({small, small});
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const platform::FileError error = setPath(index.data(PathRole).toByteArray()))
            emit openFailed(error);
    });
}

platform::FileError DirList::setPath(const QByteArray &folder, IfUnreadable ifUnreadable)
{
    const QByteArray path = tidyPath(folder);
    // One read gives the subfolders shown here and the files the file list shows.
    platform::FolderEntries entries;
    const platform::FileError error = platform::readFolder(path, entries);
    if (error && ifUnreadable == IfUnreadable::KeepPrevious)
        return error;
    platform::Names &subfolders = entries.subfolders;
    platform::sortNaturally(subfolders);

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon, nullptr, this);
    QList<QStandardItem *> rows;
    rows.reserve(subfolders.size() + path.count('/') + 1);
    auto addRow = [&](const QIcon &icon, const QString &text, const QByteArray &rowPath, int level) {
        auto *item = new QStandardItem(icon, text);
        item->setData(rowPath, PathRole);
        item->setData(level, LevelRole);
        rows.append(item);
    };

    // The open folder and every folder above it, from the root down.
    addRow(openIcon, QStringLiteral("/"), "/", 0);
    int level = 0;
    if (path != "/") {
        for (qsizetype from = 1; from <= path.size(); ++level) {
            qsizetype to = path.indexOf('/', from);
            if (to < 0)
                to = path.size();
            addRow(openIcon, platform::shownName(path.mid(from, to - from)), path.left(to), level + 1);
            from = to + 1;
        }
    }
    const int openRow = int(rows.size()) - 1;
    rows.front()->setData(openRow, OpenRowRole);
    for (qsizetype i = 0; i < subfolders.size(); ++i)
        addRow(closedIcon, platform::shownName(subfolders.bytes(i)),
               platform::joinPath(path, subfolders.bytes(i).toByteArray()), level + 1);

    m_model->clear();
    m_model->invisibleRootItem()->appendRows(rows);
    setCurrentIndex(m_model->index(openRow, 0));
    scrollTo(currentIndex());
    showOpenFolderSideways(openRow);

    const bool changed = path != m_path;
    m_path = path;
    if (changed) {
        // A folder that could not be read shows no files.
        if (error)
            entries.files.clear();
        emit pathChanged(entries.files, entries.folder);
    }
    return error;
}

void DirList::showOpenFolderSideways(int openRow)
{
    // Deep down, the indentation takes the open folder's name past the right edge: the list then
    // scrolls sideways until it shows, with one step of the folder above.
    doItemsLayout();
    const QModelIndex open = m_model->index(openRow, 0);
    const int step = fontMetrics().averageCharWidth() * 2;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const bool pastTheEdge = itemDelegate()->sizeHint(option, open).width() > viewport()->width();
    horizontalScrollBar()->setValue(pastTheEdge ? (open.data(LevelRole).toInt() - 1) * step : 0);
}

QByteArray DirList::highlightedPath() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.data(PathRole).toByteArray() : m_path;
}

void DirList::keyPressEvent(QKeyEvent *event)
{
    // Space belongs to the window (it opens the highlighted folder there); the view would
    // otherwise search for a row whose name starts with a blank.
    if (event->key() == Qt::Key_Space) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}
