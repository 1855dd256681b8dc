#pragma once

#include "names.h"

#include <QAbstractListModel>

#include <vector>

// A list of file names for list views, held as bytes in one buffer (platform::Names); the text a
// view shows is decoded for the rows it asks for. Bulk changes are cheap enough for folders of a
// million files.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit NameListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Without the generic checks: a view laying out a million rows asks for each one's index.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_names.size() - m_gone); }
    QByteArrayView bytes(int row) const { return m_names.bytes(stored(row)); }
    // Every row in order; between changes only (not from a view's removal handler).
    const platform::Names &names() const { return m_names; }

    void setNames(platform::Names names); // replaces every row (a model reset)
    void appendNames(platform::Names names);
    // Removes the given rows, which must be ascending and distinct.
    void removeRowsSorted(const std::vector<int> &sortedRows);
    void clear();

private:
    void removeRunByRun(const std::vector<int> &sortedRows);
    void removeGathered(const std::vector<int> &sortedRows);
    // Where a row's name is stored: while runs of rows are being removed one by one, the names
    // of the runs already removed are still in the buffer, and the rows after them read past.
    qsizetype stored(int row) const;

    platform::Names m_names;
    std::vector<std::pair<int, int>> m_removedRuns; // first stored index, count; in order
    qsizetype m_gone = 0;                           // rows of m_removedRuns
};
