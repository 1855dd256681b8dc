#include "heldfolder.h"

#include "oscalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// Where a folder is: its volume's mount (the kernel's mount ID; 0 where the kernel does not say)
// and the folder on it. A card put in the place of another may repeat the device number and the
// inode, but never the mount of a volume that is still held open.
struct Place
{
    quint64 mount = 0;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Place &other) const = default;
};

int placeOf(int fd, Place &place)
{
    struct statx st;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &st) != 0)
        return errno;
    place.mount = (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0;
    place.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    place.inode = st.stx_ino;
    return 0;
}

// Whether a mount is in the mount table still; a volume unmounted while held open has left it.
bool mounted(quint64 mount)
{
    const QByteArray table = OsCalls::mountInfo();
    for (qsizetype start = 0; start < table.size();) {
        qsizetype end = table.indexOf('\n', start);
        if (end < 0)
            end = table.size();
        const qsizetype blank = table.indexOf(' ', start);
        bool ok = false;
        if (blank > start && blank < end && table.mid(start, blank - start).toULongLong(&ok) == mount && ok)
            return true;
        start = end + 1;
    }
    return false;
}

FileError notThere(ErrorNumber number, const char *why)
{
    FileError error;
    error.number = number;
    error.description = QString::fromLatin1(why);
    return error;
}

} // namespace

HeldFolder::Held::~Held()
{
    ::close(fd);
}

FileError HeldFolder::open(const QByteArray &path)
{
    m_held.reset();
    const int fd = OsCalls::openFolder(path);
    if (fd < 0)
        return FileError::fromErrno(-fd, FileError::Subject::Folder);
    m_held = std::make_shared<const Held>(fd, path);
    return {};
}

FileError HeldFolder::stillAtItsPath() const
{
    const FileError gone =
        notThere(DeviceUnavailable, "The volume the lists were read from is no longer there; nothing was renamed.");
    const FileError moved =
        notThere(PathNotFound, "The folder the lists were read from is no longer at its path; nothing was renamed.");
    if (!m_held)
        return moved;
    Place held;
    if (placeOf(m_held->fd, held) != 0)
        return gone;
    const bool volumeGone = held.mount != 0 && !mounted(held.mount);
    const int fd = OsCalls::openFolder(m_held->path);
    if (fd < 0) {
        if (volumeGone)
            return gone;
        const FileError error = FileError::fromErrno(-fd, FileError::Subject::Folder);
        return error.number == PathNotFound ? moved : error;
    }
    Place now;
    const int err = placeOf(fd, now);
    ::close(fd);
    if (err == 0 && now == held)
        return {};
    return volumeGone ? gone : moved;
}

} // namespace platform
