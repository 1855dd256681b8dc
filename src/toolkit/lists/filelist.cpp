#include "filelist.h"

#include "filesystem.h"
#include "namelistmodel.h"
#include "selectedrows.h"

FileList::FileList(QWidget *parent) : UniformListView(parent), m_model(new NameListModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::setPattern(const QString &pattern)
{
    m_pattern = pattern;
}

platform::FileError FileList::read(const QByteArray &folder)
{
    // The list shown is let go before the folder is read again: a folder of a million names is
    // never held twice.
    m_model->clear();
    platform::Names names;
    const platform::FileError error = platform::listFiles(folder, m_pattern, names, &m_folder);
    m_model->setNames(std::move(names)); // empty on failure
    return error;
}

void FileList::showFiles(const platform::Names &filesRead, const platform::HeldFolder &folderRead)
{
    m_folder = folderRead;
    m_model->clear();                  // as in read(): the list shown goes before its successor is made
    platform::Names files = filesRead; // shares the names' buffer
    platform::keepMatchingSorted(files, m_pattern);
    m_model->setNames(std::move(files));
}

std::vector<int> FileList::selectedRows() const
{
    return ::selectedRows(selectionModel());
}
