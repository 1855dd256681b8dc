#pragma once

class DirList;
class DriveList;
class QWidget;

// The drive change: the folder list moves to the chosen volume's current folder, and the file
// list is read again through the folder list's change of folder. Each step that fails is reported
// once and the steps after it that need the same folder are passed over, so one cause gives one
// message; where the error was passed on, the drive list goes back to the volume of the folder
// still open.
void changeDrive(DriveList *drive, DirList *folders, QWidget *parent);
