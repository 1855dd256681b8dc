#include "folder.h"

#include "mounttable.h"
#include "oscalls.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileError refused(const char *why)
{
    FileError error;
    error.number = BadFileName;
    error.description = QString::fromLatin1(why);
    return error;
}

bool isSeparatorOrNul(char c)
{
    return c == '/' || c == '\0';
}

// Refuses a name that would leave the folder or that no file can have, before the OS is asked:
// a "/" typed into the prefix must never move a file into another folder. The characters are
// looked at only when the caller has not already checked the name's parts. Every file of a run
// passes here twice, so each byte is looked at once.
FileError checkName(const QByteArray &name, bool partsChecked = false)
{
    if (name.isEmpty())
        return refused("A file name cannot be empty.");
    if (!partsChecked && std::any_of(name.begin(), name.end(), isSeparatorOrNul)) {
        if (std::find(name.begin(), name.end(), '/') != name.end())
            return refused("A file name cannot hold the separator \"/\".");
        return refused("A file name cannot hold a NUL character.");
    }
    if (name.size() <= 2 && (name == "." || name == ".."))
        return refused("\".\" and \"..\" name folders, not files.");
    return {};
}

bool isFatCharacter(char c)
{
    constexpr std::string_view refusedByFat = "\\:*?\"<>|";
    return static_cast<unsigned char>(c) < 0x20 || refusedByFat.find(c) != std::string_view::npos;
}

// What FAT and exFAT cannot store. Their drivers refuse such a name only when asked to rename,
// and some FUSE drivers lose the file on that refusal, so the name never gets that far.
FileError checkFatName(const QByteArray &name, bool partsChecked = false)
{
    if (!partsChecked && std::any_of(name.begin(), name.end(), isFatCharacter))
        return refused("A file name on this volume cannot hold \\ : * ? \" < > | or a control character.");
    if (name.endsWith(' ') || name.endsWith('.'))
        return refused("A file name on this volume cannot end in a blank or a dot.");
    return {};
}

// linkat refuses these where the file system has no hard links (FAT under FUSE, for instance).
bool hardLinksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == EXDEV || err == ENOSYS;
}

} // namespace

Folder::~Folder()
{
    close();
}

FileError Folder::open(const QByteArray &path)
{
    close();
    const int fd = OsCalls::openFolder(path);
    if (fd < 0)
        return FileError::fromErrno(-fd, FileError::Subject::Folder);
    m_fd = fd;
    m_path = path;
    m_fatNames = isFatFamily(fileSystemTypeOf(m_fd, path));
    m_method = Method::Unknown;
    return {};
}

FileError Folder::close()
{
    if (m_fd < 0)
        return {};
    int err = m_changed ? OsCalls::fsync(m_fd) : 0;
    if (err == EINVAL)
        err = 0; // a folder that cannot be synced has nothing held back to sync
    ::close(m_fd);
    m_fd = -1;
    m_changed = false;
    return err ? FileError::fromErrno(err, FileError::Subject::Folder) : FileError{};
}

FileError Folder::rename(const QByteArray &oldName, const QByteArray &newName)
{
    return rename(oldName, newName, NewNameParts::Unchecked);
}

bool Folder::isCleanPart(QByteArrayView part) const
{
    if (std::any_of(part.begin(), part.end(), isSeparatorOrNul))
        return false;
    return !m_fatNames || std::none_of(part.begin(), part.end(), isFatCharacter);
}

FileError Folder::rename(const QByteArray &oldName, const QByteArray &newName, NewNameParts parts)
{
    const bool partsChecked = parts == NewNameParts::Clean;
    FileError error = checkName(oldName);
    if (!error)
        error = checkName(newName, partsChecked);
    if (!error && m_fatNames)
        error = checkFatName(newName, partsChecked);
    if (error) {
        error.name = oldName;
        return error;
    }
    if (m_fd < 0)
        return failure(EBADF, oldName);

    const char *from = oldName.constData();
    const char *to = newName.constData();
    m_changed = true;
    switch (m_method) {
    case Method::Unknown:
        return failure(firstRename(from, to), oldName);
    case Method::NoReplace:
        return failure(OsCalls::renameNoReplace(m_fd, from, to), oldName);
    case Method::LinkUnlink:
        return failure(linkThenUnlink(from, to), oldName);
    case Method::Placeholder:
        return failure(renameOntoPlaceholder(from, to), oldName);
    }
    return {};
}

int Folder::firstRename(const char *oldName, const char *newName)
{
    int err = OsCalls::renameNoReplace(m_fd, oldName, newName);
    // FUSE, NFS and SMB refuse the flag with EINVAL even when the name is free.
    if (err != EINVAL && err != ENOSYS) {
        m_method = Method::NoReplace;
        return err;
    }
    err = linkThenUnlink(oldName, newName);
    if (!hardLinksRefused(err)) {
        // EINVAL here as well means the name itself is refused, which says nothing of the method.
        if (err != EINVAL)
            m_method = Method::LinkUnlink;
        return err;
    }
    m_method = Method::Placeholder;
    return renameOntoPlaceholder(oldName, newName);
}

int Folder::linkThenUnlink(const char *oldName, const char *newName) const
{
    // linkat never replaces: an existing newName fails with EEXIST.
    if (const int err = OsCalls::link(m_fd, oldName, newName))
        return err;
    if (const int err = OsCalls::unlink(m_fd, oldName)) {
        OsCalls::unlink(m_fd, newName); // leave the file under its old name only
        return err;
    }
    return 0;
}

// For volumes with neither the no-replace flag nor hard links (exFAT, FAT): the new name is
// reserved by creating it exclusively, which fails if any file holds it, in whatever case the
// volume ignores; the file is then renamed onto that empty placeholder, which is all the plain
// rename below may replace.
int Folder::renameOntoPlaceholder(const char *oldName, const char *newName) const
{
    const int placeholder = OsCalls::createExclusive(m_fd, newName);
    if (placeholder < 0)
        return -placeholder;
    int err = placeholderCheck(placeholder, newName);
    if (err == 0) {
        // The one window left: a program that puts its own file under this name after the check
        // above and before this rename has it replaced. Without the no-replace flag or links the
        // volume offers nothing to close it; it lasts from one call to the next, and the other
        // program must first have removed or renamed away a file it did not make.
        err = OsCalls::rename(m_fd, oldName, newName);
        if (err != 0 && placeholderCheck(placeholder, newName) == 0)
            OsCalls::unlink(m_fd, newName);
    }
    ::close(placeholder);
    return err;
}

// 0 while the name still holds the empty placeholder made for it; EEXIST when another program
// wrote into it or put its own file under the name (that file is then left alone).
int Folder::placeholderCheck(int placeholder, const char *name) const
{
    struct stat made;
    struct stat named;
    if (const int err = OsCalls::fstat(placeholder, made))
        return err;
    if (const int err = OsCalls::fstatAt(m_fd, name, named))
        return err == ENOENT ? EEXIST : err;
    const bool same = made.st_ino == named.st_ino && made.st_dev == named.st_dev;
    return same && S_ISREG(named.st_mode) && made.st_size == 0 ? 0 : EEXIST;
}

FileError Folder::failure(int err, const QByteArray &name) const
{
    if (err == 0)
        return {};
    FileError::Subject subject = FileError::Subject::File;
    if (err == ENOENT) {
        // Either the file is missing, or the folder itself has been removed since it was opened.
        struct stat st;
        if (OsCalls::fstat(m_fd, st) != 0 || st.st_nlink == 0)
            subject = FileError::Subject::Folder;
    }
    FileError error = FileError::fromErrno(err, subject);
    error.name = name;
    return error;
}

} // namespace platform
