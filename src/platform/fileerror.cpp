#include "fileerror.h"

#include <cerrno>
#include <cstring>

namespace platform {

static int numberOf(int err, FileError::Subject subject)
{
    switch (err) {
    case 0:
        return NoError;
    case EEXIST:
    case ENOTEMPTY:
        return FileAlreadyExists;
    case ENOENT:
        return subject == FileError::Subject::File ? FileNotFound : PathNotFound;
    case ENOTDIR:
    case ELOOP:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EIO:
        return DeviceIOError;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL: // a name the file system refuses
        return BadFileName;
    case ENOMEDIUM:
        return DiskNotReady;
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
        return DeviceUnavailable;
    default:
        return PathFileAccessError;
    }
}

FileError FileError::fromErrno(int err, Subject subject)
{
    FileError error;
    error.number = numberOf(err, subject);
    error.osError = err;
    if (err != 0) {
        // A rename run reports from a worker thread: strerror_r (the GNU form, which gives the
        // text itself) and no shared buffer.
        char buffer[256];
        error.description = QString::fromLocal8Bit(strerror_r(err, buffer, sizeof buffer));
    }
    return error;
}

} // namespace platform
