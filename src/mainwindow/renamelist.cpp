/*
 * Keeps a list of distinct names, with a hash table of row numbers beside it to find duplicates
 * without copying a name. Lookup, append and rebuild all go through one probe, which reads the
 * bytes back from the entries, so table and entries must change together. Appending and removing
 * leave the number column as it was; the caller redraws it afterwards.
 */
#include "renamelist.h"

#include "namelistmodel.h"
#include "numbercolumn.h"

#include <QHash>
#include <QStringListModel>

#include <bit>

RenameList::RenameList(QObject *modelOwner)
    : m_entries(new NameListModel(modelOwner)), m_numbers(new QStringListModel(modelOwner))
{}

int RenameList::count() const
{
    return m_entries->count();
}

template <typename BytesOf> size_t RenameList::slotOf(QByteArrayView name, BytesOf bytesOf) const
{
    // The mask works only because the table's size is a power of two; the probe ends only because
    // at least one slot is free.
    const size_t mask = m_listed.size() - 1;
    size_t slot = size_t(qHash(name)) & mask;
    while (m_listed[slot] != 0 && bytesOf(m_listed[slot]) != name)
        slot = (slot + 1) & mask;
    return slot;
}

bool RenameList::contains(QByteArrayView name) const
{
    if (m_listed.empty())
        return false;
    return m_listed[slotOf(name, [this](int value) { return m_entries->bytes(value - 1); })] != 0;
}

void RenameList::reindex(qsizetype rows)
{
    // Three rows ask for 6 slots and get 8. Zero rows leave no table, which slotOf must not be
    // given.
    m_listed.assign(rows > 0 ? std::bit_ceil(size_t(rows) * 2) : 0, 0);
    const auto entryBytes = [this](int value) { return m_entries->bytes(value - 1); };
    for (int row = 0; row < count(); ++row)
        m_listed[slotOf(m_entries->bytes(row), entryBytes)] = row + 1;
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
    if (names.empty())
        return;
    if (size_t(count() + names.size()) * 2 > m_listed.size())
        reindex(count() + names.size());
    // A name of this transfer stands in the table as -(its index + 1) until it has a row, so that
    // a name given twice in one transfer is listed once too.
    const auto bytesOf = [&](int value) { return value > 0 ? m_entries->bytes(value - 1) : names.bytes(-value - 1); };
    std::vector<size_t> added; // the slots of the names kept, in their order
    for (qsizetype i = 0; i < names.size(); ++i) {
        const size_t slot = slotOf(names.bytes(i), bytesOf);
        if (m_listed[slot] == 0) {
            m_listed[slot] = -int(i) - 1;
            added.push_back(slot);
        }
    }
    // This must run while the slots still hold negative values, since they tell which names to
    // keep.
    if (added.size() != size_t(names.size())) {
        std::vector<bool> kept(size_t(names.size()), false);
        for (const size_t slot : added)
            kept[size_t(-m_listed[slot] - 1)] = true;
        qsizetype i = 0;
        names.keepIf([&](QByteArrayView) { return kept[size_t(i++)]; });
    }
    // With 5 entries, a transfer of a, b, a keeps two names, as rows 6 and 7 in the table. count()
    // must still be the old count here, so the entries are appended last.
    for (size_t k = 0; k < added.size(); ++k)
        m_listed[added[k]] = count() + int(k) + 1;
    m_entries->appendNames(std::move(names));
}

void RenameList::remove(const std::vector<int> &sortedRows)
{
    m_entries->removeRowsSorted(sortedRows);
    // The rows after each one taken out have moved up.
    reindex(count());
}

void RenameList::clear()
{
    m_entries->clear();
    // Assigning a new vector gives up the table's memory, which clear() would keep.
    m_listed = std::vector<int>();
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
    // Without the :: this would find the member itself.
    return ::lastNumber(startText, incrementText, count());
}
