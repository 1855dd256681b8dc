#include "namelistmodel.h"

namespace {

// Beyond this many separate blocks, one reset is cheaper for the views than a signal per block.
constexpr size_t MaxRemovalSignals = 8;

} // namespace

NameListModel::NameListModel(QObject *parent) : QAbstractListModel(parent) {}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    return m_names.text(index.row());
}

bool NameListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_names.remove(row, count);
    endRemoveRows();
    return true;
}

void NameListModel::setNames(platform::Names names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void NameListModel::appendNames(platform::Names names)
{
    if (names.empty())
        return;
    beginInsertRows({}, count(), count() + int(names.size()) - 1);
    if (m_names.empty())
        m_names = std::move(names);
    else
        m_names.append(names);
    endInsertRows();
}

void NameListModel::appendName(const platform::Name &name)
{
    beginInsertRows({}, count(), count());
    m_names.append(name.bytes);
    endInsertRows();
}

void NameListModel::removeRowsSorted(const std::vector<int> &sortedRows)
{
    if (sortedRows.empty())
        return;

    // Runs of consecutive rows, each removed in one step.
    std::vector<std::pair<int, int>> blocks; // first, last
    for (const int row : sortedRows) {
        if (!blocks.empty() && blocks.back().second + 1 == row)
            blocks.back().second = row;
        else
            blocks.emplace_back(row, row);
        if (blocks.size() > MaxRemovalSignals)
            break;
    }

    if (blocks.size() <= MaxRemovalSignals) {
        // From the last to the first, so the rows still to go keep their numbers.
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            removeRows(block->first, block->second - block->first + 1);
        return;
    }

    // Many scattered rows: one pass that keeps the others, in O(n).
    beginResetModel();
    m_names.removeSorted(sortedRows);
    endResetModel();
}

void NameListModel::clear()
{
    if (m_names.empty())
        return;
    beginResetModel();
    m_names.clear();
    endResetModel();
}
