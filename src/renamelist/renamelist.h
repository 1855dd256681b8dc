#pragma once

#include "names.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class NameListModel;
class NumberColumn;
class QObject;

// The rename list without widgets: its entries in list order (each name's bytes), the test that
// keeps a name from being listed twice, and the number column beside it. The window's two list
// views show its two models.
class RenameList
{
public:
    explicit RenameList(QObject *modelOwner);
    // The models belong to their owner: a copy would share them.
    RenameList(const RenameList &) = delete;
    RenameList &operator=(const RenameList &) = delete;

    NameListModel *entries() const { return m_entries; }
    NumberColumn *numbers() const { return m_numbers; }

    int count() const;
    bool contains(QByteArrayView name) const;
    // The entries' bytes in list order: the names a rename run renames. Between changes only.
    const platform::Names &names() const;

    // Appends the names of one transfer at once, in the order given, skipping any already listed.
    // Into an empty list the names are taken as they are: they must differ from one another (the
    // files of one folder do).
    void append(platform::Names names);
    // Appends the given rows (ascending, distinct) of another list of names (the file list) in
    // the same way.
    void appendRows(const NameListModel &source, const std::vector<int> &rows);
    // Appends the given rows (ascending, distinct) of another list of names none of which is
    // listed, as contains() has told for each: no name is tested again.
    void appendUnlisted(const NameListModel &source, const std::vector<int> &rows);
    // Removes the given rows, which must be ascending and distinct.
    void remove(const std::vector<int> &sortedRows);
    // Empties the list and the number column.
    void clear();

    // Rebuilds the number column for the typed start and increment; false, with the column left
    // empty, when its numbers are too large to work with.
    bool redrawNumbers(const QString &startText, const QString &incrementText);
    // The number the last entry would receive; nothing when it is too large to work with.
    std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText) const;

    // The entries against the duplicate test's table: no name listed twice, and, while the table
    // is made, every entry in it once under its hash and nothing else. Walks every entry: debug
    // builds check it after each change, and the tests after each transfer.
    bool isConsistent() const;

private:
    // The duplicate test's table: the rows of the entries by the hash of their bytes, open
    // addressing in one array. It holds no copy of a name; it is made only when a test or an
    // append meets a list that is not empty, sized for what is coming, and dropped when rows move.
    struct Slot
    {
        std::uint32_t rowPlusOne = 0; // 0: free
        std::uint32_t hash = 0;
    };
    static size_t slotsFor(size_t rows);
    void index(size_t expected) const;
    // Enters rows rows from firstRow in the table, which has room for them; bytesOf(k) gives
    // the bytes of the name of row firstRow + k.
    template <typename BytesOf> void enter(size_t firstRow, size_t rows, BytesOf bytesOf) const;
    // The slot that holds name, or the free slot where it would go; bytesOf(row) gives the bytes
    // of the name that a slot's row stands for.
    template <typename BytesOf> Slot &slotFor(QByteArrayView name, std::uint32_t hash, BytesOf bytesOf) const;
    void dropIndex();

    NameListModel *m_entries;
    NumberColumn *m_numbers;
    mutable std::vector<Slot> m_slots;
    mutable bool m_indexed = false;
};
