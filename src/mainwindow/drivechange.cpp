/*
 * Looks up the chosen volume's folder, then opens it, with one shared report for a failure of
 * either step.
 */
#include "drivechange.h"

#include "dirlist.h"
#include "drivelist.h"
#include "fileerrorpolicy.h"
#include "filesystem.h"

void changeDrive(DriveList *drive, DirList *folders, QWidget *parent)
{
    QByteArray folder;
    platform::FileError error = platform::currentFolderOf(drive->currentVolume(), folder);
    if (!error)
        error = folders->setPath(folder);
    // After a handled error, the drive list is left on the new choice.
    if (error && !reportFileError(error, parent))
        drive->selectFolder(folders->path());
}
