#pragma once

#include "fileerror.h"
#include "names.h"

#include <QByteArray>
#include <QListView>

#include <optional>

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
    QByteArray path() const { return m_path; }
    // While pathChanged() is emitted: the files of the folder just opened, read in the same pass
    // as its subfolders, for the one who shows them (given once). Nothing at any other time, so
    // what is given is never older than the open.
    std::optional<platform::Names> takeFilesRead();

    // The folder of the highlighted row (the open folder when nothing else is highlighted).
    QByteArray highlightedPath() const;

signals:
    void pathChanged();
    // A folder opened by a double-click could not be read.
    void openFailed(const platform::FileError &error);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showOpenFolderSideways(int openRow);

    QStandardItemModel *m_model;
    QByteArray m_path;
    std::optional<platform::Names> m_filesRead;
};
