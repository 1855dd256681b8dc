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
    // A volume that has gone: a pulled device, a dead network share or FUSE daemon.
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ESHUTDOWN:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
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
        // A run meets its errors on a thread of its own: strerror's buffer is not to be shared.
        char buffer[256];
        error.description = QString::fromLocal8Bit(strerror_r(err, buffer, sizeof buffer));
    }
    return error;
}

} // namespace platform
