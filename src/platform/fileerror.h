#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The program's file-error numbers.
enum ErrorNumber : int {
    NoError = 0,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// A failed file or drive operation: the program's error number and the OS's own description.
// Dropping one unread is a compile error; where dropping is meant, the caller says so by name.
struct [[nodiscard]] FileError
{
    int number = NoError;
    int osError = 0;      // errno, 0 when the program refused the operation itself
    QString description;  // the OS's text (strerror_r), or the program's own reason
    QByteArray name = {}; // the file it stopped at, as the folder holds its name; empty for a folder
    // The volume could not say what the failed call did: the description tells where to look for
    // the file, and every box shows it.
    bool unproven = false;

    bool failed() const { return number != NoError; }
    explicit operator bool() const { return failed(); }

    // What = the file itself (ENOENT -> 53) or its folder (ENOENT -> 76).
    enum class Subject { File, Folder };
    static FileError fromErrno(int err, Subject subject);
};

} // namespace platform
