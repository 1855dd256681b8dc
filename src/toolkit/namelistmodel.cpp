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
    return name(index.row()).text;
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
    // anchor as for any removal. The rows between the runs move up once each: the rows already
    // passed sit before a gap that the rows still to come are read across.
    size_t kept = 0; // the rows before the gap
    size_t next = 0; // the first row after it
    for (size_t i = 0; i < sortedRows.size();) {
        const size_t first = size_t(sortedRows[i]);
        size_t last = first;
        while (++i < sortedRows.size() && size_t(sortedRows[i]) == last + 1)
            ++last;
        std::move(m_names.begin() + qsizetype(next), m_names.begin() + qsizetype(first),
                  m_names.begin() + qsizetype(kept));
        kept += first - next;
        m_gapStart = kept;
        m_gapSize = first - kept;
        beginRemoveRows({}, int(kept), int(kept + last - first));
        next = last + 1;
        m_gapSize = next - kept;
        endRemoveRows();
    }
    std::move(m_names.begin() + qsizetype(next), m_names.end(), m_names.begin() + qsizetype(kept));
    m_names.resize(m_names.size() - (next - kept));
    m_gapStart = m_gapSize = 0;
}

void NameListModel::removeGathered(const std::vector<int> &sortedRows)
{
    // Many runs: a signal for each would cost the views time for every run times every selected
    // range, and a reset would lose their current row and anchor. So the rows to go are first
    // brought together where the first of them stands (a change of order, which the views follow
    // by their persistent indexes), then removed at once: the rows that stay keep their place in
    // the view, and a current row that goes moves to the row above the first removed one.
    const size_t first = size_t(sortedRows.front());
    const size_t gone = sortedRows.size();
    auto newRow = [&](int row) {
        const auto at = std::lower_bound(sortedRows.begin(), sortedRows.end(), row);
        const size_t before = size_t(at - sortedRows.begin());
        if (at != sortedRows.end() && *at == row)
            return int(first + before);
        return size_t(row) < first ? row : int(size_t(row) - before + gone);
    };

    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(createIndex(newRow(index.row()), index.column()));

    std::vector<platform::Name> removed;
    removed.reserve(gone);
    for (const int row : sortedRows)
        removed.push_back(std::move(m_names[size_t(row)]));
    // The rows that stay, from the last one down, close up towards the end.
    size_t write = m_names.size();
    auto removedRow = sortedRows.rbegin();
    for (size_t row = m_names.size(); row-- > first;) {
        if (removedRow != sortedRows.rend() && size_t(*removedRow) == row) {
            ++removedRow;
            continue;
        }
        if (--write != row)
            m_names[write] = std::move(m_names[row]);
    }
    std::move(removed.begin(), removed.end(), m_names.begin() + qsizetype(first));
    changePersistentIndexList(from, to);
    emit layoutChanged();

    beginRemoveRows({}, int(first), int(first + gone - 1));
    m_names.erase(m_names.begin() + qsizetype(first), m_names.begin() + qsizetype(first + gone));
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
