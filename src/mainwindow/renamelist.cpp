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
    names.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        names.push_back(m_entries->bytes(row).toByteArray());
    return names;
}

void RenameList::append(platform::Names names)
{
    names.keepIf([this](QByteArrayView name) {
        const qsizetype before = m_listed.size();
        m_listed.insert(name.toByteArray());
        return m_listed.size() != before;
    });
    m_entries->appendNames(std::move(names));
}

void RenameList::remove(const std::vector<int> &sortedRows)
{
    for (int row : sortedRows)
        m_listed.remove(QByteArray::fromRawData(m_entries->bytes(row).data(), m_entries->bytes(row).size()));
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
