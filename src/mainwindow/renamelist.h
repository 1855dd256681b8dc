#pragma once

#include "filesystem.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class NameListModel;
class QObject;
class QStringListModel;

// The rename list without widgets: its entries in list order (each name's bytes with its shown
// text), the set that keeps a name from being listed twice, and the number column beside it. The
// window's two list views show its two models.
class RenameList
{
public:
    explicit RenameList(QObject *modelOwner);

    NameListModel *entries() const { return m_entries; }
    QStringListModel *numbers() const { return m_numbers; }

    int count() const;
    bool contains(QByteArrayView name) const
    {
        return m_listed.contains(QByteArray::fromRawData(name.data(), name.size()));
    }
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
    QSet<QByteArray> m_listed;
};
