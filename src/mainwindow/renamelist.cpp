#include "renamelist.h"

#include "namelistmodel.h"
#include "numbercolumn.h"

#include <QHash>

#include <bit>

namespace {

std::uint32_t hashOf(const QByteArray &name)
{
    return std::uint32_t(qHash(name));
}

// Copying a name counts one more user of its bytes and of its text, each in a block of its own
// somewhere on the heap: for a folder of a million names those blocks are fetched well ahead.
void prefetchCounts(const platform::Name &name)
{
    __builtin_prefetch(const_cast<QByteArray &>(name.bytes).data_ptr().d_ptr(), 1);
    __builtin_prefetch(const_cast<QString &>(name.text).data_ptr().d_ptr(), 1);
}

} // namespace

RenameList::RenameList(QObject *modelOwner)
    : m_entries(new NameListModel(modelOwner)), m_numbers(new NumberColumn(modelOwner))
{}

int RenameList::count() const
{
    return m_entries->count();
}

bool RenameList::contains(const QByteArray &name) const
{
    if (count() == 0)
        return false;
    index(size_t(count()));
    return slotFor(name, hashOf(name)).rowPlusOne != 0;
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
    // Into an empty list nothing can be listed already, and the names of one transfer differ
    // from each other: no test at all. The table is made when the list next meets a duplicate
    // test.
    if (count() > 0) {
        index(size_t(count()) + names.size());
        std::erase_if(names, [this](const platform::Name &name) {
            return slotFor(name.bytes, hashOf(name.bytes)).rowPlusOne != 0;
        });
    }
    const int first = count();
    m_entries->appendNames(std::move(names));
    if (m_indexed) {
        for (int row = first; row < count(); ++row) {
            const QByteArray &name = m_entries->name(row).bytes;
            const std::uint32_t hash = hashOf(name);
            slotFor(name, hash) = {std::uint32_t(row + 1), hash};
        }
    }
}

void RenameList::appendRows(const NameListModel &source, const std::vector<int> &rows)
{
    std::vector<platform::Name> names;
    names.reserve(rows.size());
    constexpr size_t Ahead = 16;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + Ahead < rows.size())
            prefetchCounts(source.name(rows[i + Ahead]));
        names.push_back(source.name(rows[i]));
    }
    append(std::move(names));
}

void RenameList::remove(const std::vector<int> &sortedRows)
{
    if (sortedRows.empty())
        return;
    dropIndex(); // the rows after the first one removed move up
    m_entries->removeRowsSorted(sortedRows);
}

void RenameList::clear()
{
    dropIndex();
    m_entries->clear();
    m_numbers->clear();
}

bool RenameList::redrawNumbers(const QString &startText, const QString &incrementText)
{
    return m_numbers->redraw(startText, incrementText, count());
}

std::optional<std::int64_t> RenameList::lastNumber(const QString &startText, const QString &incrementText) const
{
    return ::lastNumber(startText, incrementText, count());
}

void RenameList::index(size_t expected) const
{
    // At most half full: a short probe for every test.
    const size_t wanted = std::bit_ceil(std::max<size_t>(expected * 2, 16));
    if (m_indexed && m_slots.size() >= wanted)
        return;
    m_slots.assign(wanted, Slot{});
    const std::vector<platform::Name> &entries = m_entries->names();
    std::vector<std::uint32_t> hashes(entries.size());
    for (size_t row = 0; row < entries.size(); ++row)
        hashes[row] = hashOf(entries[row].bytes);
    // The entries differ from each other: each takes the first free slot, no names compared. The
    // slots are fetched a few rows ahead, as they lie anywhere in the table.
    const size_t mask = wanted - 1;
    constexpr size_t Ahead = 16;
    for (size_t row = 0; row < entries.size(); ++row) {
        if (row + Ahead < entries.size())
            __builtin_prefetch(&m_slots[hashes[row + Ahead] & mask], 1);
        size_t i = hashes[row] & mask;
        while (m_slots[i].rowPlusOne != 0)
            i = (i + 1) & mask;
        m_slots[i] = {std::uint32_t(row + 1), hashes[row]};
    }
    m_indexed = true;
}

RenameList::Slot &RenameList::slotFor(const QByteArray &name, std::uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.rowPlusOne == 0)
            return slot;
        if (slot.hash != hash)
            continue;
        // A name taken from the file list shares its bytes with the entry made from it.
        const QByteArray &entry = m_entries->name(int(slot.rowPlusOne - 1)).bytes;
        if ((entry.constData() == name.constData() && entry.size() == name.size()) || entry == name)
            return slot;
    }
}

void RenameList::dropIndex()
{
    m_indexed = false;
    m_slots = {};
}
