#pragma once

class DirList;
class DriveList;
class FileList;
class QWidget;

// The drive change: the folder and file lists move to the chosen volume's current folder. Each
// step that fails is reported once and the steps after it that need the same folder are passed
// over, so one cause gives one message; where the error was passed on, the drive list goes back
// to the volume of the folder still open. The lists are re-read through the folder list's change of folder.
void changeDrive(DriveList *drive, DirList *folders, FileList *files, QWidget *parent);
