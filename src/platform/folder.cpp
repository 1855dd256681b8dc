#include "folder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Refuses a name that would leave the folder or that no file can have, before the OS is asked:
// a "/" typed into the prefix must never move a file into another folder.
FileError checkName(const QByteArray &name)
{
    const char *why = nullptr;
    if (name.isEmpty())
        why = "A file name cannot be empty.";
    else if (name.contains('/'))
        why = "A file name cannot hold the separator \"/\".";
    else if (name.contains('\0'))
        why = "A file name cannot hold a NUL character.";
    else if (name == "." || name == "..")
        why = "\".\" and \"..\" name folders, not files.";
    if (!why)
        return {};
    return FileError{BadFileName, 0, QString::fromLatin1(why)};
}

// linkat refuses these where the file system has no hard links (FAT under FUSE, for instance).
bool hardLinksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == EXDEV || err == ENOSYS;
}

} // namespace

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileError Folder::open(const QByteArray &path)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return FileError::fromErrno(errno, FileError::Subject::Folder);
    return {};
}

FileError Folder::rename(const QByteArray &oldName, const QByteArray &newName)
{
    if (FileError refused = checkName(oldName))
        return refused;
    if (FileError refused = checkName(newName))
        return refused;
    if (m_fd < 0)
        return FileError::fromErrno(EBADF, FileError::Subject::Folder);

    const char *from = oldName.constData();
    const char *to = newName.constData();
    Method method = m_method;
    int err = 0;

    if (method == Method::NoReplace) {
        if (::renameat2(m_fd, from, m_fd, to, RENAME_NOREPLACE) == 0)
            return {};
        err = errno;
        // FUSE file systems such as ntfs-3g refuse the flag with EINVAL even when the name is free.
        if (err != EINVAL && err != ENOSYS)
            return failure(err);
        method = Method::LinkUnlink;
    }

    if (method == Method::LinkUnlink) {
        err = linkThenUnlink(from, to);
        if (!hardLinksRefused(err)) {
            // EINVAL here as well means the name itself is refused, not the method.
            if (err != EINVAL)
                m_method = Method::LinkUnlink;
            return failure(err);
        }
        // A folder entry cannot be hard-linked anywhere; that says nothing about the file system.
        struct stat st;
        const bool isFolder = ::fstatat(m_fd, from, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        err = checkThenRename(from, to);
        if (!isFolder && err != EINVAL)
            m_method = Method::CheckThenRename;
        return failure(err);
    }

    return failure(checkThenRename(from, to));
}

int Folder::linkThenUnlink(const char *oldName, const char *newName) const
{
    // linkat never replaces: an existing newName fails with EEXIST. Flags 0 link a symbolic link
    // itself, not what it points to.
    if (::linkat(m_fd, oldName, m_fd, newName, 0) != 0)
        return errno;
    if (::unlinkat(m_fd, oldName, 0) != 0) {
        const int err = errno;
        ::unlinkat(m_fd, newName, 0); // leave the file under its old name only
        return err;
    }
    return 0;
}

int Folder::checkThenRename(const char *oldName, const char *newName) const
{
    // The last resort, for file systems with neither the no-replace flag nor hard links. It leaves
    // a window: another program could create newName between the check and the rename, and the
    // rename would then replace that file.
    struct stat st;
    if (::fstatat(m_fd, newName, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    if (::renameat(m_fd, oldName, m_fd, newName) != 0)
        return errno;
    return 0;
}

FileError Folder::failure(int err) const
{
    if (err == 0)
        return {};
    if (err == ENOENT) {
        // Either the file is missing, or the folder itself has been removed since it was opened.
        struct stat st;
        const bool folderGone = ::fstat(m_fd, &st) != 0 || st.st_nlink == 0;
        return FileError::fromErrno(err, folderGone ? FileError::Subject::Folder : FileError::Subject::File);
    }
    return FileError::fromErrno(err, FileError::Subject::File);
}

} // namespace platform
