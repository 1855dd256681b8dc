#pragma once

#include "fileerror.h"
#include "names.h"

#include <QByteArray>
#include <QListView>
#include <QString>

#include <vector>

class NameListModel;

// A file list bound to the file system: the files of one folder that match a wildcard pattern,
// with extended selection. It reads the disk only when refresh() is called, never on its own (no
// watcher): after a rename run is stopped it must still show what it showed.
class FileList : public QListView
{
    Q_OBJECT

public:
    explicit FileList(QWidget *parent = nullptr);

    // Neither of these reads the folder; call refresh() to show the new folder or pattern.
    void setFolder(const QByteArray &folder);
    QByteArray folder() const { return m_folder; }
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }

    // Reads the folder with the pattern. On failure the list is left empty and the error returned.
    platform::FileError refresh();
    // Shows the folder's files as read just now with its subfolders (DirList::takeFilesRead), with
    // the pattern: the same list as refresh() gives, without reading the folder again.
    void showFiles(platform::Names filesRead);

    NameListModel *model() const { return m_model; }
    // The selected rows, ascending.
    std::vector<int> selectedRows() const;

private:
    NameListModel *m_model;
    QByteArray m_folder;
    QString m_pattern = QStringLiteral("*.*");
};
