#pragma once

#include "filesystem.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class NameListModel;
class QObject;
class QStringListModel;

// The rename list without widgets: its entries in list order (each name's bytes with its shown
// text), the index that keeps a name from being listed twice, and the number column beside it.
// The window's two list views show its two models.
class RenameList
{
public:
    explicit RenameList(QObject *modelOwner);

    NameListModel *entries() const { return m_entries; }
    QStringListModel *numbers() const { return m_numbers; }

    int count() const;
    bool contains(QByteArrayView name) const;
    // The entries' bytes in list order: the names a rename run renames.
    std::vector<QByteArray> names() const;

    // Appends the names of one transfer at once, in the order given, skipping any already listed.
    void append(platform::Names names);
    // Removes the given rows, which must be ascending and distinct.
    void remove(const std::vector<int> &sortedRows);
    // Empties the list and the number column.
    void clear();

    // Rebuilds the number column for the typed start and increment; false, with the column left
    // as it was, when its numbers are too large to work with.
    bool redrawNumbers(const QString &startText, const QString &incrementText);
    // The number the last entry would receive; nothing when it is too large to work with.
    std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText) const;

private:
    NameListModel *m_entries;
    QStringListModel *m_numbers;
    // The entries' rows found by their bytes: a table of row + 1 (0 for a free slot), open
    // addressed and at most half full. It holds no copy of a name, so filling and emptying it
    // costs no allocation for each name.
    std::vector<int> m_listed;

    // The slot that holds a name equal to `name` (bytesOf(value) gives the bytes a slot's value
    // stands for), or the free slot where it would go.
    template <typename BytesOf> size_t slotOf(QByteArrayView name, BytesOf bytesOf) const;
    // Makes room for `rows` entries, then indexes every entry anew.
    void reindex(qsizetype rows);
};
