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
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    int count() const { return int(m_names.size()); }
    QByteArrayView bytes(int row) const { return m_names.bytes(row); }
    platform::Name name(int row) const { return m_names.name(row); }
    const platform::Names &names() const { return m_names; }

    void setNames(platform::Names names); // replaces every row (a model reset)
    void appendNames(platform::Names names);
    void appendName(const platform::Name &name);
    // Removes the given rows, which must be ascending and distinct.
    void removeRowsSorted(const std::vector<int> &sortedRows);
    void clear();

private:
    platform::Names m_names;
};
