#include "dirlist.h"

#include "filesystem.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;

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
            addRow(openIcon, platform::decodedName(path.mid(from, to - from)), path.left(to), level + 1);
            from = to + 1;
        }
    }
    const int openRow = int(rows.size()) - 1;
    for (qsizetype i = 0; i < subfolders.size(); ++i)
        addRow(closedIcon, subfolders.text(i), platform::joinPath(path, subfolders.bytes(i).toByteArray()), level + 1);

    m_model->clear();
    m_model->invisibleRootItem()->appendRows(rows);
    setCurrentIndex(m_model->index(openRow, 0));
    scrollTo(currentIndex());

    const bool changed = path != m_path;
    m_path = path;
    if (changed) {
        // A folder that could not be read shows no files.
        if (error)
            entries.files.clear();
        emit pathChanged(entries.files);
    }
    return error;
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
