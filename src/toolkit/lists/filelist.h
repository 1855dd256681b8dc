#pragma once

#include "fileerror.h"
#include "heldfolder.h"
#include "names.h"
#include "uniformlistview.h"

#include <QByteArray>
#include <QString>

#include <vector>

class NameListModel;

// A file list: the files of a folder that match a wildcard pattern, with extended selection. It
// chooses no folder of its own (the folder list's open folder is the one it shows), but holds the
// one its files were read from, and reads the disk only when asked, never on its own (no
// watcher): after a rename run is stopped it must still show what it showed. Its rows are placed
// by their number, as the rename list's are: a folder of a million files costs no layout.
class FileList : public UniformListView
{
    Q_OBJECT

public:
    explicit FileList(QWidget *parent = nullptr);

    // Takes effect at the next read or showing of files.
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }

    // Reads the folder with the pattern. On failure the list is left empty and the error returned.
    platform::FileError read(const QByteArray &folder);
    // Shows, with the pattern, the files of a folder as one read gave them (the folder list's,
    // which read them with its subfolders): the same list as read() gives, without a second read.
    void showFiles(const platform::Names &filesRead, const platform::HeldFolder &folderRead);
    // The folder the files shown were read from, held; none after a failed read.
    const platform::HeldFolder &folder() const { return m_folder; }

    NameListModel *model() const { return m_model; }
    // The selected rows, ascending.
    std::vector<int> selectedRows() const;

private:
    NameListModel *m_model;
    platform::HeldFolder m_folder;
    QString m_pattern = QStringLiteral("*.*");
};
