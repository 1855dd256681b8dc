#pragma once

#include "filesystem.h"

#include <QAbstractListModel>

#include <vector>

// A list of file names (bytes and shown text) for list views, with bulk changes cheap enough for
// folders of 100,000 files.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit NameListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Without the generic checks: a view laying out a million rows asks for each one's index.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    int count() const { return int(m_names.size() - m_gapSize); }
    const platform::Name &name(int row) const
    {
        return m_names[size_t(row) < m_gapStart ? size_t(row) : size_t(row) + m_gapSize];
    }
    // Every row in order; between changes only (not from a view's removal handler).
    const std::vector<platform::Name> &names() const { return m_names; }

    void setNames(std::vector<platform::Name> names); // replaces every row (a model reset)
    void appendNames(std::vector<platform::Name> names);
    void appendName(platform::Name name);
    // Removes the given rows, which must be ascending and distinct.
    void removeRowsSorted(const std::vector<int> &sortedRows);
    void clear();

private:
    void removeRunByRun(const std::vector<int> &sortedRows);
    void removeGathered(const std::vector<int> &sortedRows);

    std::vector<platform::Name> m_names;
    // While rows are being removed, the rows from m_gapStart on are read m_gapSize further on.
    size_t m_gapStart = 0;
    size_t m_gapSize = 0;
};
