#include "filelist.h"

#include "filesystem.h"
#include "namelistmodel.h"
#include "selectedrows.h"

FileList::FileList(QWidget *parent) : QListView(parent), m_model(new NameListModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true); // row heights are not measured one by one: 100,000 rows stay fast
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::setFolder(const QByteArray &folder)
{
    m_folder = folder;
}

void FileList::setPattern(const QString &pattern)
{
    m_pattern = pattern;
}

platform::FileError FileList::refresh()
{
    // The list shown is let go before the folder is read again: a folder of a million names is
    // never held twice.
    m_model->clear();
    platform::Names names;
    const platform::FileError error = platform::listFiles(m_folder, m_pattern, names);
    m_model->setNames(std::move(names)); // empty on failure
    return error;
}

void FileList::showFiles(platform::Names filesRead)
{
    platform::keepMatchingSorted(filesRead, m_pattern);
    m_model->setNames(std::move(filesRead));
}

std::vector<int> FileList::selectedRows() const
{
    return ::selectedRows(selectionModel());
}
