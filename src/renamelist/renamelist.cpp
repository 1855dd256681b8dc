#include "renamelist.h"

#include "namelistmodel.h"
#include "numbercolumn.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace {

std::uint32_t hashOf(QByteArrayView name)
{
    return std::uint32_t(qHash(name));
}

} // namespace

RenameList::RenameList(QObject *modelOwner)
    : m_entries(new NameListModel(modelOwner)), m_numbers(new NumberColumn(modelOwner))
{}

int RenameList::count() const
{
    return m_entries->count();
}

bool RenameList::contains(QByteArrayView name) const
{
    if (count() == 0)
        return false;
    index(size_t(count()));
    return slotFor(name, hashOf(name), [this](std::uint32_t row) { return m_entries->bytes(int(row)); }).rowPlusOne !=
           0;
}

const platform::Names &RenameList::names() const
{
    return m_entries->names();
}

void RenameList::append(platform::Names names)
{
    if (names.empty())
        return;
    // Into an empty list nothing can be listed already, and the names of one transfer differ
    // from each other: no test at all. The table is made when the list next meets a duplicate
    // test.
    const int first = count();
    if (first > 0) {
        index(size_t(first) + size_t(names.size()));
        // Each name kept takes its slot at once, so that a name given twice is listed once; until
        // it is appended, its bytes are read from the names given.
        std::vector<qsizetype> given; // for each row to come, the index of its name in names
        given.reserve(size_t(names.size()));
        const auto bytesOf = [&](std::uint32_t row) {
            return row < std::uint32_t(first) ? m_entries->bytes(int(row))
                                              : names.bytes(given[size_t(row) - size_t(first)]);
        };
        std::vector<bool> keep(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i) {
            const std::uint32_t hash = hashOf(names.bytes(i));
            Slot &slot = slotFor(names.bytes(i), hash, bytesOf);
            if (slot.rowPlusOne != 0)
                continue;
            slot = {std::uint32_t(first + qsizetype(given.size()) + 1), hash};
            given.push_back(i);
            keep[size_t(i)] = true;
        }
        if (given.size() != size_t(names.size())) {
            size_t i = 0;
            names.keepIf([&](QByteArrayView) { return keep[i++]; });
        }
    }
    m_entries->appendNames(std::move(names));
    Q_ASSERT(isConsistent());
}

namespace {

platform::Names namesOfRows(const NameListModel &source, const std::vector<int> &rows)
{
    platform::Names names;
    qsizetype bytes = 0;
    for (const int row : rows)
        bytes += source.bytes(row).size();
    names.reserve(qsizetype(rows.size()), bytes);
    for (const int row : rows)
        names.append(source.bytes(row));
    return names;
}

} // namespace

void RenameList::appendRows(const NameListModel &source, const std::vector<int> &rows)
{
    // Every row in order (Shift+SELECT): the source's names are taken whole, their buffer shared.
    if (rows.size() == size_t(source.count())) {
        append(source.names());
        return;
    }
    append(namesOfRows(source, rows));
}

void RenameList::appendUnlisted(const NameListModel &source, const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    // Each name was found unlisted and the rows differ: no name is compared again. They take
    // their slots before they are rows, where the table has room for them; otherwise the next
    // test makes it.
    platform::Names names = namesOfRows(source, rows);
    const size_t first = size_t(count());
    if (m_indexed && m_slots.size() >= slotsFor(first + rows.size()))
        enter(first, rows.size(), [&](size_t k) { return names.bytes(qsizetype(k)); });
    else
        dropIndex();
    m_entries->appendNames(std::move(names));
    Q_ASSERT(isConsistent());
}

void RenameList::remove(const std::vector<int> &sortedRows)
{
    if (sortedRows.empty())
        return;
    dropIndex(); // the rows after the first one removed move up
    m_entries->removeRowsSorted(sortedRows);
    Q_ASSERT(isConsistent());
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

bool RenameList::isConsistent() const
{
    const size_t rows = size_t(count());
    if (!m_indexed) {
        // Without the table, the names must still differ: a table made now takes each one once.
        if (!m_slots.empty())
            return false;
        std::vector<QByteArrayView> sorted;
        sorted.reserve(rows);
        for (size_t row = 0; row < rows; ++row)
            sorted.push_back(m_entries->bytes(int(row)));
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }
    // Every entry is found in its own slot, and no slot stands for anything else.
    size_t taken = 0;
    for (const Slot &slot : m_slots) {
        if (slot.rowPlusOne == 0)
            continue;
        ++taken;
        if (slot.rowPlusOne > rows || slot.hash != hashOf(m_entries->bytes(int(slot.rowPlusOne - 1))))
            return false;
    }
    if (taken != rows || m_slots.size() < rows * 2)
        return false;
    const auto bytesOf = [this](std::uint32_t row) { return m_entries->bytes(int(row)); };
    for (size_t row = 0; row < rows; ++row) {
        const QByteArrayView name = m_entries->bytes(int(row));
        if (slotFor(name, hashOf(name), bytesOf).rowPlusOne != row + 1)
            return false;
    }
    return true;
}

template <typename BytesOf> void RenameList::enter(size_t firstRow, size_t rows, BytesOf bytesOf) const
{
    std::vector<std::uint32_t> hashes(rows);
    for (size_t k = 0; k < rows; ++k)
        hashes[k] = hashOf(bytesOf(k));
    // The entries differ from each other: each takes the first free slot, no names compared. The
    // slots are fetched a few rows ahead, as they lie anywhere in the table.
    const size_t mask = m_slots.size() - 1;
    constexpr size_t Ahead = 16;
    for (size_t k = 0; k < rows; ++k) {
        if (k + Ahead < rows)
            __builtin_prefetch(&m_slots[hashes[k + Ahead] & mask], 1);
        size_t i = hashes[k] & mask;
        while (m_slots[i].rowPlusOne != 0)
            i = (i + 1) & mask;
        m_slots[i] = {std::uint32_t(firstRow + k + 1), hashes[k]};
    }
}

size_t RenameList::slotsFor(size_t rows)
{
    // At most half full: a short probe for every test.
    return std::bit_ceil(std::max<size_t>(rows * 2, 16));
}

void RenameList::index(size_t expected) const
{
    const size_t wanted = slotsFor(expected);
    if (m_indexed && m_slots.size() >= wanted)
        return;
    m_slots.assign(wanted, Slot{});
    enter(0, size_t(count()), [this](size_t row) { return m_entries->bytes(int(row)); });
    m_indexed = true;
}

template <typename BytesOf>
RenameList::Slot &RenameList::slotFor(QByteArrayView name, std::uint32_t hash, BytesOf bytesOf) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.rowPlusOne == 0)
            return slot;
        if (slot.hash == hash && bytesOf(slot.rowPlusOne - 1) == name)
            return slot;
    }
}

void RenameList::dropIndex()
{
    m_indexed = false;
    m_slots = {};
}
