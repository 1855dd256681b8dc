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
    return m_names[size_t(index.row())].text;
}

bool NameListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_names.erase(m_names.begin() + row, m_names.begin() + row + count);
    endRemoveRows();
    return true;
}

void NameListModel::setNames(std::vector<platform::Name> names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void NameListModel::appendNames(std::vector<platform::Name> names)
{
    if (names.empty())
        return;
    beginInsertRows({}, count(), count() + int(names.size()) - 1);
    if (m_names.empty()) {
        m_names = std::move(names);
    } else {
        m_names.insert(m_names.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
    }
    endInsertRows();
}

void NameListModel::appendName(platform::Name name)
{
    beginInsertRows({}, count(), count());
    m_names.push_back(std::move(name));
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
    size_t next = 0, kept = 0;
    for (size_t row = 0; row < m_names.size(); ++row) {
        if (next < sortedRows.size() && size_t(sortedRows[next]) == row) {
            ++next;
            continue;
        }
        if (kept != row)
            m_names[kept] = std::move(m_names[row]);
        ++kept;
    }
    m_names.resize(kept);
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
