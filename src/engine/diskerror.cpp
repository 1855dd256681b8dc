/*
 * Holds the two decisions behind the disk error box, free of any window code: which text belongs
 * to an error number, and what the answer to the box means for the caller. DiskError asks for the
 * text first and, only if there is one, shows it and translates the answer.
 */
#include "diskerror.h"

#include "fileerror.h"

QString DiskErrorMessage(int number)
{
    switch (number) {
    case platform::DeviceUnavailable:
        return QStringLiteral("That device appears unavailable.");
    case platform::DiskNotReady:
        return QStringLiteral("Insert a disk in the drive and close the door.");
    case platform::DeviceIOError:
        return QStringLiteral("Internal disk error.");
    case platform::DiskFull:
        return QStringLiteral("Disk is full.");
    case platform::BadFileName:
    case platform::BadFileNameOrNumber:
        return QStringLiteral("That filename is illegal.");
    case platform::PathNotFound:
        return QStringLiteral("That path doesn't exist'."); // the stray apostrophe belongs to the message
    case platform::BadFileMode:
        return QStringLiteral("Can't open your file for that type of access.");
    case platform::FileAlreadyOpen:
        return QStringLiteral("This file is already open.");
    case platform::FileAlreadyExists:
        return QStringLiteral("Renaming the file will result in two files with the same"
                              " name on the same directory.  Please, change the"
                              " prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to"
                              " avoid TARGET FILES within the range of SOURCE FILES!");
    case platform::InputPastEndOfFile:
        return QStringLiteral("This file has a nonstandard end-of-file marker,"
                              " or an attempt was made to read beyond"
                              " the end-of-file marker");
    // The empty text makes DiskError return Unknown without a box. Giving a number its own case
    // therefore also changes the caller's path: closing its box with OK then counts as handled.
    default:
        return QString();
    }
}

// For example, a full disk shows "Disk is full."; OK gives Handled, for which isHandled is true,
// whereas Cancel would give Cancelled and the error is passed on.
DiskErrorResult diskErrorResult(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Ok:
    case BoxAnswer::Retry:
        return DiskErrorResult::Handled;
    case BoxAnswer::Ignore:
        return DiskErrorResult::Ignored;
    case BoxAnswer::Cancel:
    case BoxAnswer::Abort:
        return DiskErrorResult::Cancelled;
    default:
        return DiskErrorResult::Unknown;
    }
}
