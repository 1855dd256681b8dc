#include "drivechange.h"

#include "dirlist.h"
#include "drivelist.h"
#include "fileerrorpolicy.h"
#include "filelist.h"
#include "filesystem.h"

void changeDrive(DriveList *drive, DirList *folders, FileList *files, QWidget *parent)
{
    QByteArray folder;
    if (const platform::FileError error = platform::currentFolderOf(drive->currentVolume(), folder)) {
        if (!reportFileError(error, parent))
            drive->selectFolder(folders->path());
        return;
    }
    files->setFolder(folder);
    if (const platform::FileError error = folders->setPath(folder)) {
        if (!reportFileError(error, parent))
            drive->selectFolder(folders->path());
        files->setFolder(folders->path());
    }
}
