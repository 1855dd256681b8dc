/*
 * Looks up the chosen volume's current folder, then opens it in the folder list.
 */
#include "drivechange.h"

#include "dirlist.h"
#include "drivelist.h"
#include "fileerrorpolicy.h"
#include "filesystem.h"

void changeDrive(DriveList *drive, DirList *folders, QWidget *parent)
{
    QByteArray folder;
    if (const platform::FileError error = platform::currentFolderOf(drive->currentVolume(), folder)) {
        if (!reportFileError(error, parent))
            drive->selectFolder(folders->path());
        // The folder list is still untouched here, and setPath must not run without a folder.
        return;
    }
    if (const platform::FileError error = folders->setPath(folder)) {
        if (!reportFileError(error, parent))
            drive->selectFolder(folders->path());
    }
}
