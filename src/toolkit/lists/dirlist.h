#pragma once

#include "fileerror.h"
#include "heldfolder.h"
#include "names.h"

#include <QByteArray>
#include <QListView>

class QStandardItemModel;

// A directory list bound to the file system: every folder from the root down to the open one,
// each one step further in, then the open folder's subfolders. The highlight (the current row)
// can move away from the open folder with the arrow keys; a double-click opens a folder. Space
// is left to the window, which opens the highlighted folder itself.
class DirList : public QListView
{
    Q_OBJECT

public:
    explicit DirList(QWidget *parent = nullptr);

    enum class IfUnreadable { KeepPrevious, ShowPath };
    // Opens a folder: reads its subfolders and highlights it. Emits pathChanged() when the open
    // folder is another one than before. If the folder cannot be read, the error is returned and
    // the list keeps the previous folder, or with ShowPath opens this one all the same with the
    // path down to it and no subfolders.
    platform::FileError setPath(const QByteArray &folder, IfUnreadable ifUnreadable = IfUnreadable::KeepPrevious);
    // The open folder: the one whose files the window shows and renames.
    QByteArray path() const { return m_path; }

    // The folder of the highlighted row (the open folder when nothing else is highlighted).
    QByteArray highlightedPath() const;

signals:
    // Another folder is open; filesRead are its files, read with its subfolders in one pass (none
    // for a folder that could not be read), for whoever shows them, and folderRead the folder they
    // were read from, held.
    void pathChanged(const platform::Names &filesRead, const platform::HeldFolder &folderRead);
    // A folder opened by a double-click could not be read.
    void openFailed(const platform::FileError &error);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showOpenFolderSideways(int openRow);

    QStandardItemModel *m_model;
    QByteArray m_path;
};
