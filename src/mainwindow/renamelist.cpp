#include "renamelist.h"

#include "namelistmodel.h"
#include "numbercolumn.h"

#include <QStringListModel>

RenameList::RenameList(QObject *modelOwner)
    : m_entries(new NameListModel(modelOwner)), m_numbers(new QStringListModel(modelOwner))
{}

int RenameList::count() const
{
    return m_entries->count();
}

std::vector<QByteArray> RenameList::names() const
{
    std::vector<QByteArray> names;
    names.reserve(m_entries->names().size());
    for (const platform::Name &entry : m_entries->names())
        names.push_back(entry.bytes);
    return names;
}

void RenameList::append(std::vector<platform::Name> names)
{
    std::erase_if(names, [this](const platform::Name &name) {
        const qsizetype before = m_listed.size();
        m_listed.insert(name.bytes);
        return m_listed.size() == before;
    });
    m_entries->appendNames(std::move(names));
}

void RenameList::remove(const std::vector<int> &sortedRows)
{
    for (int row : sortedRows)
        m_listed.remove(m_entries->name(row).bytes);
    m_entries->removeRowsSorted(sortedRows);
}

void RenameList::clear()
{
    m_entries->clear();
    m_listed.clear();
    m_numbers->setStringList({});
}

bool RenameList::redrawNumbers(const QString &startText, const QString &incrementText)
{
    std::optional<QStringList> rows = numberColumnRows(startText, incrementText, count());
    if (!rows)
        return false;
    m_numbers->setStringList(*rows);
    return true;
}

std::optional<std::int64_t> RenameList::lastNumber(const QString &startText, const QString &incrementText) const
{
    return ::lastNumber(startText, incrementText, count());
}
