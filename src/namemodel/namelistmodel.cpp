#include "namelistmodel.h"

#include <algorithm>

namespace {

// Up to this many runs of rows, each is removed with a signal of its own.
constexpr size_t MaxRemovalSignals = 64;

} // namespace

NameListModel::NameListModel(QObject *parent) : QAbstractListModel(parent) {}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QModelIndex NameListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    return platform::shownName(bytes(index.row()));
}

qsizetype NameListModel::stored(int row) const
{
    qsizetype at = row;
    for (const auto &[first, size] : m_removedRuns) {
        if (at < first)
            break;
        at += size;
    }
    return at;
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

void NameListModel::removeRowsSorted(const std::vector<int> &sortedRows)
{
    if (sortedRows.empty())
        return;
    size_t runs = 1;
    for (size_t i = 1; i < sortedRows.size(); ++i)
        runs += sortedRows[i] != sortedRows[i - 1] + 1;
    if (runs <= MaxRemovalSignals)
        removeRunByRun(sortedRows);
    else
        removeGathered(sortedRows);
}

void NameListModel::removeRunByRun(const std::vector<int> &sortedRows)
{
    // One removal per run of consecutive rows: the views move their current row and selection
    // anchor as for any removal. The names go from the buffer once, after the last run, in one
    // pass; until then the rows are read past the runs already removed.
    for (size_t i = 0; i < sortedRows.size();) {
        const int first = sortedRows[i];
        int last = first;
        while (++i < sortedRows.size() && sortedRows[i] == last + 1)
            ++last;
        const int row = first - int(m_gone); // the run's row as the views now see it
        beginRemoveRows({}, row, row + last - first);
        m_removedRuns.emplace_back(first, last - first + 1);
        m_gone += last - first + 1;
        endRemoveRows();
    }
    m_names.removeSorted(sortedRows);
    m_removedRuns.clear();
    m_gone = 0;
}

void NameListModel::removeGathered(const std::vector<int> &sortedRows)
{
    // Many runs: a signal for each would cost the views time for every run times every selected
    // range, and a reset would lose their current row and anchor. So the rows to go are first
    // brought together where the first of them stands (a change of order, which the views follow
    // by their persistent indexes), then removed at once: the rows that stay keep their place in
    // the view, and a current row that goes moves to the row above the first removed one.
    const int first = sortedRows.front();
    const int gone = int(sortedRows.size());
    auto newRow = [&](int row) {
        const auto at = std::lower_bound(sortedRows.begin(), sortedRows.end(), row);
        const int before = int(at - sortedRows.begin());
        if (at != sortedRows.end() && *at == row)
            return first + before;
        return row < first ? row : row - before + gone;
    };

    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(createIndex(newRow(index.row()), index.column()));

    // The new order: the rows before the first to go, the rows to go, then the rows that stay.
    std::vector<int> order;
    order.reserve(size_t(m_names.size()));
    for (int row = 0; row < first; ++row)
        order.push_back(row);
    order.insert(order.end(), sortedRows.begin(), sortedRows.end());
    auto removedRow = sortedRows.begin();
    for (int row = first; row < int(m_names.size()); ++row) {
        if (removedRow != sortedRows.end() && *removedRow == row)
            ++removedRow;
        else
            order.push_back(row);
    }
    m_names.reorder([&](size_t k) { return order[k]; });
    changePersistentIndexList(from, to);
    emit layoutChanged();

    beginRemoveRows({}, first, first + gone - 1);
    m_names.remove(first, gone);
    endRemoveRows();
}

void NameListModel::clear()
{
    if (m_names.empty())
        return;
    beginResetModel();
    m_names.clear();
    endResetModel();
}
